// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Assets.h"

namespace engine {

// How a surface looks: a main colour (multiplied with the model's part colours), an emission colour that
// glows without light, named float and colour parameters, and how it blends. Colours are authored as seen
// (sRGB); the renderer lights in linear space.
//
// A material file (content/materials/*.json):
//   "color"          colour, main colour, default white
//   "emissionColor"  colour, added light, default black
//   "transparent"    bool, blended and drawn back to front after the opaque scene (glass), default false
//   "unlit"          bool, ignores lights and shadows (overlays, glowing marks), default false
//   "doubleSided"    bool, draws back faces too, default false
//   "floats"         object of named numbers: "_Multiplier" scales the emission (default 1),
//                    "_Glossiness" 0..1 adds a soft highlight (default 0)
//   "colors"         object of further named colours
// The shared asset is never changed by the game: a renderer's GetMaterial() gives its own copy.
class Material {
public:
    Color color{1.0f};                        // main colour, sRGB, alpha is opacity when transparent
    Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};  // glow, sRGB
    bool transparent = false;                 // blended, sorted back to front
    bool unlit = false;                       // no lighting, no shadows
    bool doubleSided = false;                 // back faces drawn too
    std::map<std::string, float, std::less<>> floats;   // named parameters ("_Multiplier")
    std::map<std::string, Color, std::less<>> colors;   // named colours other than the two above

    // "_Color" is the main colour and "_EmissionColor" the emission; other names are kept in `colors`.
    void SetColor(std::string_view name, Color value);
    void SetColor(Color value) { color = value; }
    // The named colour; black for a name never set.
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { floats.insert_or_assign(std::string(name), value); }
    // The named number, or `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const { return floats.find(name) != floats.end(); }

    // The opaque white material of model parts that name none.
    static std::shared_ptr<const Material> Default();
};

// The loader of content/materials/*.json, for Assets::RegisterKind.
std::shared_ptr<Material> LoadMaterial(const AssetSource& source, std::string& error);

}  // namespace engine
