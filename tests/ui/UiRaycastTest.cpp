// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "tests/support/SceneFixture.h"
#include "tests/ui/UiTestScene.h"

using engine::UiImage;
using engine::Vec2;
using testing_support::SceneFixture;

namespace {

std::vector<std::string> HitNames(const engine::Scene& scene, Vec2 point) {
    std::vector<std::string> names;
    for (const engine::UiHit& hit : engine::RaycastAll(scene, point)) names.push_back(hit.graphic->GetNode().Name());
    return names;
}

// Two overlapping cat icons on a bar, as the mischief tally draws them, over a panel.
struct TallyFixture {
    SceneFixture scene;
    engine::Canvas* canvas = nullptr;
    UiImage* panel = nullptr;
    UiImage* ginger = nullptr;
    UiImage* black = nullptr;

    TallyFixture() {
        engine::Scene& s = scene.GetScene();
        ui_test::SetScreen({1920.0f, 1080.0f});
        canvas = &ui_test::MakeCanvas(s);
        panel = &ui_test::MakeImage(s, canvas->GetNode(), "Bar", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 120.0f});
        ginger = &ui_test::MakeImage(s, panel->GetNode(), "Ginger", {0.5f, 0.5f}, {-20.0f, 0.0f}, {100.0f, 100.0f});
        black = &ui_test::MakeImage(s, panel->GetNode(), "Black", {0.5f, 0.5f}, {20.0f, 0.0f}, {100.0f, 100.0f});
    }
};

TEST(GraphicRaycast, TheLastSiblingIsOnTopForHitsAndDrawing) {
    TallyFixture f;
    const Vec2 overlap{960.0f, 540.0f};
    EXPECT_EQ(HitNames(f.scene.GetScene(), overlap), (std::vector<std::string>{"Black", "Ginger", "Bar"}));
    // Moving the ginger icon last among its siblings puts it on top, for hits and for drawing alike.
    f.ginger->GetNode().SetSiblingIndex(1);
    EXPECT_EQ(HitNames(f.scene.GetScene(), overlap), (std::vector<std::string>{"Ginger", "Black", "Bar"}));
    engine::UiPrimitives list;
    engine::BuildDrawList(f.scene.GetScene(), list);
    ASSERT_EQ(list.Items().size(), 3u);
    EXPECT_FLOAT_EQ(list.Items()[2].center.x, 940.0f);  // the ginger icon is drawn last
    // Only the part of the ginger icon beside the black one hits the ginger alone.
    EXPECT_EQ(HitNames(f.scene.GetScene(), {925.0f, 540.0f}), (std::vector<std::string>{"Ginger", "Bar"}));
}

TEST(GraphicRaycast, DisabledHiddenAndNonTargetGraphicsLetHitsThrough) {
    TallyFixture f;
    const Vec2 overlap{960.0f, 540.0f};
    f.black->SetEnabled(false);
    EXPECT_EQ(HitNames(f.scene.GetScene(), overlap), (std::vector<std::string>{"Ginger", "Bar"}));
    f.black->SetEnabled(true);
    f.ginger->raycastTarget = false;
    EXPECT_EQ(HitNames(f.scene.GetScene(), overlap), (std::vector<std::string>{"Black", "Bar"}));
    f.panel->GetNode().SetActive(false);
    EXPECT_TRUE(HitNames(f.scene.GetScene(), overlap).empty());
    engine::UiPrimitives list;
    engine::BuildDrawList(f.scene.GetScene(), list);
    EXPECT_TRUE(list.Items().empty());
}

TEST(GraphicRaycast, RoundImagesTakeHitsInsideTheirCircleOnly) {
    TallyFixture f;
    f.black->shape = UiImage::Shape::Circle;
    // The black icon spans 930..1030; its square corner lies outside its circle.
    EXPECT_EQ(HitNames(f.scene.GetScene(), {1025.0f, 585.0f}), (std::vector<std::string>{"Bar"}));
    EXPECT_EQ(HitNames(f.scene.GetScene(), {1025.0f, 540.0f}), (std::vector<std::string>{"Black", "Bar"}));
}

TEST(GraphicRaycast, CanvasesWithAHigherSortOrderAreOnTop) {
    TallyFixture f;
    engine::Scene& s = f.scene.GetScene();
    engine::Canvas& overlay = ui_test::MakeCanvas(s, "Overlay");
    ui_test::MakeImage(s, overlay.GetNode(), "Curtain", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 300.0f});
    // Made later, the overlay is on top; a lower sort order puts it under the tally.
    EXPECT_EQ(HitNames(s, {960.0f, 540.0f}).front(), "Curtain");
    overlay.sortOrder = -1;
    EXPECT_EQ(HitNames(s, {960.0f, 540.0f}), (std::vector<std::string>{"Black", "Ginger", "Bar", "Curtain"}));
}

TEST(UiText, LabelsLetHitsThroughAndWrapToTheirWidth) {
    TallyFixture f;
    engine::Scene& s = f.scene.GetScene();
    engine::UiRect& labelRect =
        ui_test::MakeRect(s, f.black->GetNode(), "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    auto& label = labelRect.GetNode().AddComponent<engine::UiText>();
    label.text = "Hide in the box";
    EXPECT_EQ(HitNames(s, {960.0f, 540.0f}).front(), "Black");

    const auto font = engine::Font::Default();
    if (!font) GTEST_SKIP() << "no font installed";
    std::vector<engine::PlacedGlyph> glyphs;
    const engine::Rect narrow{{0.0f, 0.0f}, {150.0f, 400.0f}};
    EXPECT_EQ(font->Layout(label.text, 36.0f, narrow, engine::TextAlignment::UpperLeft, true, glyphs), 2);
    for (const engine::PlacedGlyph& g : glyphs) EXPECT_LE(g.max.x, narrow.Max().x + 4.0f);
    glyphs.clear();
    EXPECT_EQ(font->Layout(label.text, 36.0f, narrow, engine::TextAlignment::UpperLeft, false, glyphs), 1);
    // Centred text sits about the centre of its box.
    glyphs.clear();
    const engine::Rect wide{{0.0f, 0.0f}, {1000.0f, 200.0f}};
    font->Layout("Meow", 40.0f, wide, engine::TextAlignment::MiddleCenter, true, glyphs);
    ASSERT_FALSE(glyphs.empty());
    const float middle = (glyphs.front().min.x + glyphs.back().max.x) * 0.5f;
    EXPECT_NEAR(middle, 500.0f, 6.0f);
}

}  // namespace
