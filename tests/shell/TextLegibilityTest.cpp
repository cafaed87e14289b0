// SPDX-License-Identifier: MIT
// Every label the game ships, on every canvas of every scene (the hidden panels too: the settings, the
// pause menu, the films' panels), reads on a phone held at arm's length, at every text size the player can
// choose, and a larger text size never pushes a label out of its rectangle onto the controls beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/shell/GameSettings.h"
#include "tests/player/PlayScene.h"
#include "tests/support/ScopedSettings.h"

using engine::UiText;
using engine::Vec2;

namespace {
// The smallest capital a player reads at arm's length: 2 % of the screen's height (14.4 px on a 720 px
// screen, 21.6 px on a 1080 px one; about 1.4 mm on a phone, 9 minutes of arc at 55 cm).
constexpr float kMinCapShare = 0.02f;

const std::vector<Vec2> kScreens = {{1280.0f, 720.0f}, {2340.0f, 1080.0f}};

std::string PathOf(const engine::Node& node) {
    std::string path;
    for (const engine::Node* n = &node; n; n = n->Parent()) path = "/" + n->Name() + path;
    return path;
}

std::vector<UiText*> AllTexts(engine::Scene& scene) {
    std::vector<UiText*> texts;
    for (engine::Node* node : scene.AllNodes()) {
        for (UiText* text : node->GetComponents<UiText>()) texts.push_back(text);
    }
    return texts;
}

class EveryScene : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override {
        UiText::SetTextScale(1.0f);
        engine::Input::Current().SetScreenSize({1280.0f, 720.0f});
    }
};
}  // namespace

TEST_P(EveryScene, EveryLabelIsTallEnoughToReadOnEveryScreen) {
    player_test::PlayScene scene(GetParam());
    ASSERT_TRUE(scene.loaded) << GetParam();
    scene.Step(2);
    const auto font = engine::Font::Default();
    ASSERT_NE(font, nullptr);
    const std::vector<UiText*> texts = AllTexts(scene.GetScene());
    for (const Vec2 screen : kScreens) {
        engine::Input::Current().SetScreenSize(screen);
        const float least = kMinCapShare * screen.y;
        for (const UiText* text : texts) {
            const float cap = font->CapHeight(text->DrawnSize());
            EXPECT_GE(cap, least) << PathOf(text->GetNode()) << " \"" << text->text << "\" at " << screen.x
                                  << "x" << screen.y << ": capitals " << cap << " px";
        }
    }
}

// Whether the text's lines, at the size it is drawn, lie within its rectangle (a pixel of slack).
bool InsideItsRectangle(const engine::Font& font, const UiText& text, std::string& why) {
    const engine::Rect box = text.GetRect()->ScreenRect();
    const float size = text.DrawnSize();
    std::vector<engine::PlacedGlyph> glyphs;
    const int lines = font.Layout(text.text, size, box, engine::TextAlignment::UpperLeft, text.wrap, glyphs);
    const float height = static_cast<float>(lines) * font.LineHeight(size);
    const float width = text.wrap ? 0.0f : font.MeasureLine(text.text, size);
    why = std::to_string(width) + " x " + std::to_string(height) + " px in " + std::to_string(box.size.x) +
          " x " + std::to_string(box.size.y);
    return height <= box.size.y + 1.0f && width <= box.size.x + 1.0f;
}

TEST_P(EveryScene, EveryLabelStaysInItsRectangleAtEveryTextSize) {
    player_test::PlayScene scene(GetParam());
    ASSERT_TRUE(scene.loaded) << GetParam();
    scene.Step(2);
    const auto font = engine::Font::Default();
    ASSERT_NE(font, nullptr);
    const std::vector<UiText*> texts = AllTexts(scene.GetScene());
    for (const float textScale : {1.0f, 1.25f, 1.5f}) {
        UiText::SetTextScale(textScale);
        for (const Vec2 screen : kScreens) {
            engine::Input::Current().SetScreenSize(screen);
            for (const UiText* text : texts) {
                if (text->text.empty()) continue;
                std::string why;
                EXPECT_TRUE(InsideItsRectangle(*font, *text, why))
                    << PathOf(text->GetNode()) << " \"" << text->text << "\" at " << textScale * 100.0f
                    << " %, " << screen.x << "x" << screen.y << ": " << why;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryScene,
                         ::testing::Values("MainMenu", "CutScene1", "StoryScene", "CutScene3", "CutScene4",
                                           "SandboxScene"));

// A larger text size makes a label larger as far as its rectangle holds it, never past it; the stored size
// comes back within its steps.
TEST(TextSize, ALabelGrowsUpToItsRectangleAndNoFurther) {
    testing_support::ScopedSettings store;
    engine::Input::Current().SetScreenSize({1920.0f, 1080.0f});
    engine::Scene scene;
    engine::Node& root = scene.CreateNode("UI");
    root.AddComponent<engine::Canvas>();
    engine::Node& node = scene.CreateNode("Label", &root);
    auto& rect = node.AddComponent<engine::UiRect>();
    auto& label = node.AddComponent<UiText>();
    label.text = "Mischief";
    label.fontSize = 40.0f;
    label.wrap = false;
    const auto font = engine::Font::Default();
    ASSERT_NE(font, nullptr);
    const float roomy = font->MeasureLine(label.text, 40.0f) * 2.0f;
    const float snug = font->MeasureLine(label.text, 40.0f) * 1.2f;
    struct Case {
        int stored;      // "text_size" as stored
        float width;     // the rectangle's width, pixels
        float expected;  // the drawn letter size, pixels
        float slack;
    };
    for (const Case& c : std::vector<Case>{{100, roomy, 40.0f, 0.0f},
                                           {125, roomy, 50.0f, 0.0f},
                                           {150, roomy, 60.0f, 0.0f},
                                           {140, roomy, 50.0f, 0.0f},    // between steps: the step below
                                           {999, roomy, 60.0f, 0.0f},    // past the largest: the largest
                                           {150, snug, 48.0f, 1.0f}}) {  // only as far as the width holds it
        engine::Prefs::SetInt("text_size", c.stored);
        game::settings::ApplyText();
        rect.sizeDelta = {c.width, 200.0f};
        EXPECT_NEAR(label.DrawnSize(), c.expected, c.slack) << c.stored << " in " << c.width;
        EXPECT_LE(font->MeasureLine(label.text, label.DrawnSize()), c.width + 0.5f);
    }
    UiText::SetTextScale(1.0f);
    engine::Input::Current().SetScreenSize({1280.0f, 720.0f});
}
