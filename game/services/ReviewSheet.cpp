// SPDX-License-Identifier: MIT
#include "game/services/ReviewSheet.h"

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/services/ReviewService.h"

namespace game {
namespace {
// Builds the review sheet out of UI nodes and links it to the local review service. OnCreate gives
// the service a hook; a launched flow then reaches Present, which keeps the close callback and
// builds the sheet if none is up. Both buttons lead to Close, which removes the sheet and runs the
// waiting callbacks, completing their launches. OnDestroy takes the hook out again.
constexpr engine::Color kCream{1.0f, 0.97f, 0.92f, 1.0f};
constexpr engine::Color kBrown{0.36f, 0.23f, 0.14f, 1.0f};
constexpr engine::Color kOrange{1.0f, 0.54f, 0.22f, 1.0f};
constexpr engine::Color kSand{0.93f, 0.86f, 0.76f, 1.0f};

// Returns the rect of a new child node, so that callers can change its anchors or reach the node
// to add what it should draw.
engine::UiRect& Place(engine::Scene& scene, engine::Node& parent, const std::string& name, engine::Vec2 position,
                      engine::Vec2 size) {
    engine::Node& node = scene.CreateNode(name, &parent);
    auto& rect = node.AddComponent<engine::UiRect>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

engine::UiText& Label(engine::Scene& scene, engine::Node& parent, const std::string& name, const std::string& text,
                      engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Color color) {
    auto& rect = Place(scene, parent, name, position, size);
    auto& label = rect.GetNode().AddComponent<engine::UiText>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

engine::UiButton& Button(engine::Scene& scene, engine::Node& parent, const std::string& name, const std::string& text,
                         engine::Vec2 position, engine::Color fill, engine::Color ink) {
    auto& rect = Place(scene, parent, name, position, {300.0f, 110.0f});
    auto& image = rect.GetNode().AddComponent<engine::UiImage>();
    image.shape = engine::UiImage::Shape::RoundedRectangle;
    // Half of the 110 height, which makes the button's ends full half circles.
    image.cornerRadius = 55.0f;
    image.color = fill;
    image.shadow = {0.35f, 0.23f, 0.13f, 0.3f};
    // The text has its own child node, slightly smaller than the button: 280 by 100 inside 300 by
    // 110.
    Label(scene, rect.GetNode(), "Label", text, {0.0f, 0.0f}, {280.0f, 100.0f}, 46.0f, ink);
    // Added to the node that carries the image, and returned so that the caller can attach the
    // click listener.
    return rect.GetNode().AddComponent<engine::UiButton>();
}
}  // namespace

const engine::FieldTable& ReviewSheet::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<ReviewSheet>()
                                                .State("shown", &ReviewSheet::shown)
                                                .Operation("RateIt", &ReviewSheet::RateIt)
                                                .Operation("NotNow", &ReviewSheet::NotNow)
                                                .Build();
    return table;
}

void ReviewSheet::OnCreate() {
    // A duplicate review manager takes its node away; its sheet must not take over the service.
    if (GetNode().IsDestroying()) return;
    // Only the local service has a hook for a sheet. With another service installed the component
    // stays idle and _hooked stays false.
    auto* local = dynamic_cast<LocalReviewService*>(&ReviewService::Current());
    if (!local) return;
    // The hook is stored in the service and may be called after this component is gone, so it
    // captures a link to test instead of a bare pointer.
    local->presentSheet = [link = Link()](std::function<void()> close) {
        if (auto* sheet = static_cast<ReviewSheet*>(link->target)) {
            sheet->Present(std::move(close));
        } else {
            // Nobody can press a button here, so the launch is closed at once; it would otherwise
            // stay open and its waiting task would never go on.
            close();
        }
    };
    _hooked = true;
}

void ReviewSheet::OnDestroy() {
    // A sheet that left OnCreate early never set the hook, and must not remove the one a working
    // sheet has set.
    if (!_hooked) return;
    if (auto* local = dynamic_cast<LocalReviewService*>(&ReviewService::Current())) local->presentSheet = nullptr;
}

void ReviewSheet::Present(std::function<void()> close) {
    // A launch made while the sheet is up joins the list and no second sheet is built: with two
    // launches waiting, one press completes both.
    _waiting.push_back(std::move(close));
    if (!shown) Build();
}

// Both answers do the same, because the flow only needs to know that the sheet was closed.
void ReviewSheet::RateIt() { Close(); }
void ReviewSheet::NotNow() { Close(); }

void ReviewSheet::Close() {
    if (auto* sheet = _sheet.Get()) sheet->Destroy();
    _sheet = nullptr;
    shown = false;
    // The list is moved out, and the sheet state reset above, before any callback runs. A callback
    // that leads back to Present then adds to an empty list and builds a new sheet, without
    // disturbing this loop.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& close : waiting) close();
}

void ReviewSheet::Build() {
    engine::Scene& scene = GetScene();
    // Everything hangs under this one root, so Close can remove the whole sheet by destroying a
    // single node.
    engine::Node& root = scene.CreateNode("Sheet", &GetNode());
    root.AddComponent<engine::Canvas>().sortOrder = kSortOrder;

    auto& dim = Place(scene, root, "Dim", {0.0f, 0.0f}, {0.0f, 0.0f});
    // Anchors at opposite corners with a zero size delta stretch the dimming layer over its whole
    // parent.
    dim.anchorMin = {0.0f, 0.0f};
    dim.anchorMax = {1.0f, 1.0f};
    dim.GetNode().AddComponent<engine::UiImage>().color = {0.16f, 0.09f, 0.05f, 0.55f};

    auto& panelRect = Place(scene, root, "Panel", {0.0f, 0.0f}, {900.0f, 560.0f});
    auto& panel = panelRect.GetNode().AddComponent<engine::UiImage>();
    panel.shape = engine::UiImage::Shape::RoundedRectangle;
    panel.cornerRadius = 56.0f;
    panel.color = kCream;
    panel.shadow = {0.1f, 0.05f, 0.02f, 0.45f};
    engine::Node& body = panelRect.GetNode();

    // Taken from the panel's centre, the 560 high panel ends at 280 and the head reaches from 170
    // to 370, so it stands 90 above the top edge.
    auto& headRect = Place(scene, body, "Cat", {0.0f, 270.0f}, {200.0f, 200.0f});
    auto& head = headRect.GetNode().AddComponent<engine::UiImage>();
    head.shape = engine::UiImage::Shape::Circle;
    head.color = kSand;
    head.icon = engine::UiIcon::CatHeadGinger;
    head.iconScale = 0.8f;
    head.shadow = {0.35f, 0.23f, 0.13f, 0.3f};

    Label(scene, body, "Title", "Enjoying the game?", {0.0f, 90.0f}, {820.0f, 100.0f}, 72.0f, kBrown);
    Label(scene, body, "Line", "A few stars help a small studio a lot.", {0.0f, -5.0f}, {820.0f, 70.0f}, 40.0f,
          {0.55f, 0.4f, 0.3f, 1.0f});
    // The two buttons are 300 wide and their centres 360 apart, which leaves a gap of 60.
    // Capturing this relies on the buttons being nodes below the component's own node.
    Button(scene, body, "NotNow", "Not now", {-180.0f, -170.0f}, kSand, kBrown).onClick.AddListener([this] { NotNow(); });
    Button(scene, body, "RateIt", "Rate it", {180.0f, -170.0f}, kOrange, kCream).onClick.AddListener([this] { RateIt(); });

    _sheet = &root;
    // From here on Present only queues callbacks, until Close resets the flag.
    shown = true;
}

}  // namespace game
