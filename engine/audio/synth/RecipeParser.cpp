// SPDX-License-Identifier: MIT
#include "engine/audio/synth/RecipeParser.h"

#include "engine/audio/synth/JsonReader.h"
#include "engine/core/Json.h"

namespace engine::synth {
namespace {
// Turns recipe text into a Recipe, or into an error text and no Recipe. ParseRecipe gives up at
// once if the text does not parse or the top-level object is refused. After that it reads on
// through every error, collecting them in one JsonReader shared with ReadLayer, ReadMusic and
// ReadEffects, and asks Ok() at the end, so a half-read Recipe is not handed out.
void ReadEffects(JsonReader& reader, const nlohmann::json& j, Recipe& recipe) {
    if (const auto echo = j.find("echo"); echo != j.end() && reader.Object(*echo, "/echo", {"delay", "feedback", "mix"})) {
        // Writing the block switches the echo on: {} gives 0.2 s, feedback 0.3 and mix 0.3.
        // Feedback stays below 1 so that the repeats die away.
        recipe.echo.delay = reader.Number(*echo, "/echo", "delay", 0.2f, 0.001f, 5.0f);
        recipe.echo.feedback = reader.Number(*echo, "/echo", "feedback", 0.3f, 0.0f, 0.95f);
        recipe.echo.mix = reader.Number(*echo, "/echo", "mix", 0.3f, 0.0f, 1.0f);
    }
    if (const auto reverb = j.find("reverb");
        reverb != j.end() && reader.Object(*reverb, "/reverb", {"size", "damping", "mix"})) {
        recipe.reverb.size = reader.Number(*reverb, "/reverb", "size", 0.5f, 0.0f, 1.0f);
        recipe.reverb.damping = reader.Number(*reverb, "/reverb", "damping", 0.5f, 0.0f, 1.0f);
        recipe.reverb.mix = reader.Number(*reverb, "/reverb", "mix", 0.2f, 0.0f, 1.0f);
    }
}
}  // namespace

std::optional<Recipe> ParseRecipe(const std::string& text, const std::string& file, std::string name,
                                  std::string& error) {
    JsonReader reader(file);
    std::string parseError;
    std::optional<nlohmann::json> parsed = ParseJson(text, parseError);
    if (!parsed) {
        error = file + ":/: " + parseError;
        return std::nullopt;
    }
    nlohmann::json& j = *parsed;
    Recipe recipe;
    recipe.name = std::move(name);
    if (!reader.Object(j, "", {"seed", "peak", "length", "loop", "layers", "music", "echo", "reverb"})) {
        error = reader.Errors();
        return std::nullopt;
    }
    recipe.seed = static_cast<std::uint32_t>(reader.Int(j, "", "seed", 1, 0, 1 << 30));
    recipe.peakDb = reader.Number(j, "", "peak", recipe.peakDb, -60.0f, 0.0f);
    recipe.length = reader.Number(j, "", "length", 0.0f, 0.0f, JsonReader::kMaxSeconds);

    const bool hasLayers = j.contains("layers");
    recipe.hasMusic = j.contains("music");
    // Equal means both or neither. With both, each is still read below, so its errors are listed
    // too.
    if (hasLayers == recipe.hasMusic) {
        reader.Error("", "expected either \"layers\" (an effect) or \"music\" (a tune), and not both");
    }
    if (hasLayers) {
        // Needs the hasLayers test: on a non-const json, operator[] inserts a null for an absent
        // key.
        const auto& layers = j["layers"];
        if (!layers.is_array() || layers.empty()) {
            reader.Error("/layers", "a list of layers", layers);
        } else {
            for (std::size_t i = 0; i < layers.size(); ++i) {
                recipe.layers.push_back(ReadLayer(reader, layers[i], JsonReader::Child("/layers", i)));
            }
        }
    }
    if (recipe.hasMusic) ReadMusic(reader, j["music"], "/music", recipe.music);
    // The default follows the kind of recipe and must be set before the key below can override it.
    recipe.loop = recipe.hasMusic;
    if (const auto loop = j.find("loop"); loop != j.end()) {
        if (!loop->is_boolean()) {
            reader.Error("/loop", "true or false", *loop);
        } else {
            recipe.loop = loop->get<bool>();
            // An effect may say "loop": false; just true is an error.
            if (recipe.loop && !recipe.hasMusic) reader.Error("/loop", "only music loops; an effect plays once");
        }
    }
    ReadEffects(reader, j, recipe);
    if (!reader.Ok()) {
        error = reader.Errors();
        return std::nullopt;
    }
    return recipe;
}

}  // namespace engine::synth
