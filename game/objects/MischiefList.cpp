// SPDX-License-Identifier: MIT
#include "game/objects/MischiefList.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/flow/Tween.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/objects/MischiefRow.h"
#include "game/objects/MischiefStyle.h"

namespace game {

namespace {
// Runs the mischief list's panel, button, counts and cards. OnStart takes the ticks from the
// stored mischief, without flourish, then places the rows and counts them. In play, Ticked updates
// a row and the counts at once but only queues the card; OnUpdate shows the queued cards one after
// another, with `toastLeft` as the clock of the card on screen. Opening the panel empties that
// queue and hides the card. The rows' own `done` flags are what the counts are made from.
constexpr engine::Vec2 kRowGap{24.0f, 6.0f};  // between columns and between lines, canvas units

void Pop(engine::Node& node, float from, float seconds) {
    node.GetTransform().SetLocalScale(engine::Vec3{from, from, 1.0f});
    // OutBack runs a little past full size before it settles, which gives the spring.
    engine::tween::Scale(node, engine::Vec3{1.0f}, seconds).SetEase(engine::Ease::OutBack);
}
}  // namespace

const engine::FieldTable& MischiefList::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<MischiefList>()
                                                .Config("panel", &MischiefList::panel)
                                                .Config("button", &MischiefList::button)
                                                .Config("badge", &MischiefList::badge)
                                                .Config("count", &MischiefList::count)
                                                .Config("toast", &MischiefList::toast)
                                                .Config("toastLabel", &MischiefList::toastLabel)
                                                .Config("toastIcon", &MischiefList::toastIcon)
                                                .Config("tick", &MischiefList::tick)
                                                .Config("drawUnder", &MischiefList::drawUnder)
                                                .Config("columns", &MischiefList::columns)
                                                .AtLeast(1)
                                                .Config("toastTime", &MischiefList::toastTime)
                                                .Unit("s")
                                                .State("open", &MischiefList::open)
                                                .State("doneCount", &MischiefList::doneCount)
                                                .State("total", &MischiefList::total)
                                                .State("toastLeft", &MischiefList::toastLeft)
                                                .Unit("s")
                                                .Operation("Toggle", &MischiefList::Toggle)
                                                .Operation("Open", &MischiefList::Open)
                                                .Operation("Close", &MischiefList::Close)
                                                .Build();
    return table;
}

void MischiefList::OnStart() {
    // Sibling indices mean something only under one parent, so a `drawUnder` elsewhere in the tree
    // leaves the order alone.
    if (engine::Node* under = drawUnder.Get(); under && under->Parent() == GetNode().Parent()) {
        GetNode().SetSiblingIndex(under->SiblingIndex());
    }
    // Taken before the first ShowButtonState, which paints the closed button from these two.
    _buttonColor = button->color;
    _buttonIconColor = button->iconColor;
    // The rows drew themselves while the panel was up; from now on it waits for the button.
    panel->SetActive(false);
    open = false;
    toast->SetActive(false);
    // The panel is already inactive here, so the search has to take in inactive nodes to find the
    // rows.
    for (MischiefRow* row : panel->GetComponentsInChildren<MischiefRow>(true)) {
        row->ShowDone(mischief::IsDone(row->mischief), false);
    }
    LayOut();
    ShowCounts();
    ShowButtonState();
}

void MischiefList::LayOut() {
    const std::vector<MischiefRow*> rows = panel->GetComponentsInChildren<MischiefRow>(true);
    // Rounded up, so that no row falls outside the columns: 12 rows in 2 columns give (12 + 1) / 2
    // = 6 each, 7 rows give 4 and leave 3 for the second. With no rows it is 0, but then the loop
    // that divides by it doesn't run.
    const int perColumn = columns > 0 ? (static_cast<int>(rows.size()) + columns - 1) / columns : 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* rect = rows[i]->GetComponent<engine::UiRect>();
        if (!rect) continue;
        const int column = static_cast<int>(i) / perColumn;
        const int line = static_cast<int>(i) % perColumn;
        rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
        rect->pivot = {0.0f, 1.0f};
        rect->anchoredPosition = {static_cast<float>(column) * (style::kRowSize.x + kRowGap.x),
                                  -static_cast<float>(line) * (style::kRowSize.y + kRowGap.y)};
    }
}

MischiefRow* MischiefList::RowFor(MischiefKind kind) const {
    for (MischiefRow* row : panel->GetComponentsInChildren<MischiefRow>(true)) {
        // If two rows share a kind, the first one found gets the tick and the other stays as it
        // was.
        if (row->mischief == kind) return row;
    }
    return nullptr;
}

// Counts the rows afresh from their `done` flags, so it has to run after ShowDone has changed one.
void MischiefList::ShowCounts() {
    const std::vector<MischiefRow*> rows = panel->GetComponentsInChildren<MischiefRow>(true);
    total = static_cast<int>(rows.size());
    doneCount = 0;
    for (const MischiefRow* row : rows) doneCount += row->done ? 1 : 0;
    badge->text = std::to_string(doneCount) + "/" + std::to_string(total);
    count->text = std::to_string(doneCount) + " of " + std::to_string(total) + " done";
}

void MischiefList::ShowButtonState() {
    button->color = open ? style::kOrange : _buttonColor;
    button->iconColor = open ? style::kWhite : _buttonIconColor;
}

void MischiefList::Toggle() {
    if (open) {
        Close();
    } else {
        Open();
    }
}

void MischiefList::Open() {
    open = true;
    panel->SetActive(true);
    // The panel shows every tick itself; the cards still waiting would only repeat it.
    _waiting.clear();
    toastLeft = 0.0f;
    // Hidden here because OnUpdate hides a card only while `toastLeft` is above 0, and that has
    // just been cleared.
    toast->SetActive(false);
    ShowButtonState();
}

void MischiefList::Close() {
    open = false;
    panel->SetActive(false);
    ShowButtonState();
}

void MischiefList::Ticked(MischiefKind kind) {
    MischiefRow* row = RowFor(kind);
    // A kind without a row here gets no chime, pop or card.
    if (!row) return;
    row->ShowDone(true, true);
    ShowCounts();
    tick->Play();
    Pop(button->GetNode(), 1.3f, 0.4f);
    // Queued rather than shown, so a second tick soon after the first doesn't replace its card.
    if (!open) _waiting.push_back(kind);
}

void MischiefList::ShowToast(MischiefKind kind) {
    const MischiefRow* row = RowFor(kind);
    if (!row) return;
    toastLabel->text = row->label;
    toastIcon->icon = row->icon;
    engine::Node& card = *toast;
    card.SetActive(true);
    // Also resets the scale, which the shrinking of the previous card left near 0.05.
    Pop(card, 0.3f, kToastIn);
    toastLeft = toastTime;
}

void MischiefList::OnUpdate() {
    if (toastLeft > 0.0f) {
        const float before = toastLeft;
        toastLeft -= engine::Time::DeltaTime();
        // True only in the update that crosses the mark, so the shrinking starts once: from 0.21
        // to 0.19 it does, from 0.19 to 0.17 it doesn't.
        if (before > kToastOut && toastLeft <= kToastOut) {
            engine::tween::Scale(*toast, engine::Vec3{0.05f, 0.05f, 1.0f}, kToastOut)
                .SetEase(engine::Ease::InQuad);
        }
        if (toastLeft > 0.0f) return;
        toastLeft = 0.0f;
        toast->SetActive(false);
    }
    // Reached when no card is up, also in the very update that hid the last one, so the next
    // follows without a gap.
    if (!_waiting.empty()) {
        const MischiefKind next = _waiting.front();
        _waiting.pop_front();
        ShowToast(next);
    }
}

}  // namespace game
