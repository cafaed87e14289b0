// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "app/Register.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/BoxModel.h"
#include "tests/support/SceneFixture.h"

namespace {
// Builds an asset in memory, with no file read. The file name matters all the same: the error
// tests look for its last part, test.json, in the messages.
engine::AssetSource Source(std::string text) {
    engine::AssetSource source;
    source.name = "materials/test";
    source.file = "content/materials/test.json";
    source.text = std::move(text);
    return source;
}
}  // namespace

TEST(Material, LoadsColoursFlagsAndNamedParameters) {
    app::RegisterAllComponents();
    std::string error;
    const auto m =
        engine::LoadMaterial(Source(R"({"color": "#ff8000", "emissionColor": [0, 0.5, 1], "transparent": true,
                   "floats": {"_Multiplier": 0.25}, "colors": {"_RimColor": "#00ff00"}})"),
                             error);
    ASSERT_TRUE(m) << error;
    // The green byte of #ff8000 is 0x80, which is 128 of 255, about 0.502.
    EXPECT_FLOAT_EQ(m->color.g, 128.0f / 255.0f);
    // The emissionColor key of the file is read back under the parameter name _EmissionColor; blue
    // is the third number of its list.
    EXPECT_FLOAT_EQ(m->GetColor("_EmissionColor").b, 1.0f);
    EXPECT_TRUE(m->transparent);
    EXPECT_FLOAT_EQ(m->GetFloat("_Multiplier"), 0.25f);
    EXPECT_FLOAT_EQ(m->GetColor("_RimColor").g, 1.0f);
    // A parameter that was never set gives the caller's fallback.
    EXPECT_FLOAT_EQ(m->GetFloat("_Unset", 7.0f), 7.0f);
}

TEST(Material, BadContentNamesTheFileThePlaceAndWhatWasExpected) {
    app::RegisterAllComponents();
    struct Case {
        const char* text;
        // The file name followed by the path of the value inside the JSON; a bare slash is the
        // document itself.
        const char* place;
        const char* expected;
    };
    // A misspelt key is an error rather than ignored. The last text breaks off after its ten
    // characters, so the parser reports column 11.
    const Case cases[] = {
        {R"({"color": "orange"})", "test.json:/color:", "expected a colour"},
        {R"({"floats": {"_Multiplier": "high"}})", "test.json:/floats/_Multiplier:", "expected a number"},
        {R"({"colour": "#ffffff"})", "test.json:/colour:", "unknown key"},
        {R"([1, 2])", "test.json:/:", "expected an object"},
        {R"({"color": )", "test.json:/:", "expected JSON, found a parse error at line 1, column 11"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::LoadMaterial(Source(c.text), error)) << c.text;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(Material, ARenderersOwnCopyLeavesTheSharedAssetAlone) {
    app::RegisterAllComponents();
    auto shared = std::make_shared<engine::Material>();
    shared->color = {0.2f, 0.4f, 0.6f, 1.0f};
    std::string error;
    auto model = testing_support::BoxModel(engine::Vec3{1.0f}, engine::Color{1.0f}, error, shared);
    ASSERT_TRUE(model) << error;
    testing_support::SceneFixture scene([&](engine::Scene& s) {
        // Both renderers hold the same model and through it the same material, so a change that
        // leaked out of A would show in B.
        s.CreateNode("A").AddComponent<engine::MeshRenderer>().model = model;
        s.CreateNode("B").AddComponent<engine::MeshRenderer>().model = model;
    });
    auto& a = *scene.Find<engine::MeshRenderer>("/A");
    auto& b = *scene.Find<engine::MeshRenderer>("/B");
    // The first GetMaterial() gives A its own copy, and the two calls after it write to that copy.
    a.GetMaterial()->SetColor("_EmissionColor", {1.0f, 0.5f, 0.0f, 1.0f});
    a.GetMaterial()->SetFloat("_Multiplier", 0.5f);
    a.GetMaterial()->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    // Once the copy exists, A's SharedMaterial() returns it too, and no longer the asset's
    // material.
    EXPECT_EQ(a.SharedMaterial()->color, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(a.SharedMaterial()->GetFloat("_Multiplier"), 0.5f);
    EXPECT_EQ(shared->color, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(shared->emissionColor, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(shared->HasFloat("_Multiplier"));
    // B never asked for a copy, so it still points at the original object itself.
    EXPECT_EQ(b.SharedMaterial(), shared.get());
    // The copy is made once: later calls change the same copy.
    EXPECT_EQ(a.GetMaterial(), a.GetMaterial());
    // An index past the model's materials gives null.
    EXPECT_EQ(a.GetMaterial(3), nullptr);
}
