// SPDX-License-Identifier: MIT
#include "engine/render/Model.h"
#include "engine/render/detail/AssetReader.h"

namespace engine {
namespace {
using render_detail::AssetReader;

// Turns a model's JSON into part and blend-shape descriptions and hands them to Model::Build.
// Reading goes on after a bad value, so errors gather in the shared AssetReader and are returned
// together; Build runs only when there are none. Parts are read before blend shapes because a
// moved pose starts from the pose of its part. Each Enter is matched by a Leave, on the early
// exits too, so that nesting stays in step with the JSON.
struct ShapeName {
    const char* name;
    PrimitiveShape shape;
};
// Serves both the lookup and the list of accepted names in the error message, so a new shape name
// needs one entry here.
constexpr ShapeName kShapes[] = {{"box", PrimitiveShape::Box},           {"roundedBox", PrimitiveShape::RoundedBox},
                                 {"cylinder", PrimitiveShape::Cylinder}, {"cone", PrimitiveShape::Cone},
                                 {"sphere", PrimitiveShape::Sphere},     {"capsule", PrimitiveShape::Capsule},
                                 {"extrusion", PrimitiveShape::Extrusion}};

// Absent keys leave the pose as it was, so the caller sets the defaults: PartPose's own for a
// part, the part's pose for a blend shape.
void ReadPose(AssetReader& reader, const nlohmann::json& json, PartPose& pose) {
    reader.Read(json, "position", pose.position);
    reader.Read(json, "rotation", pose.rotation);
    reader.Read(json, "scale", pose.scale);
}

// On failure shape keeps its earlier value, and ReadPart carries on with it to find further
// errors.
bool ReadShape(AssetReader& reader, const nlohmann::json& json, PrimitiveShape& shape) {
    std::string name;
    if (!reader.Read(json, "shape", name, true)) return false;
    for (const ShapeName& s : kShapes) {
        if (name == s.name) {
            shape = s.shape;
            return true;
        }
    }
    std::string list;
    for (const ShapeName& s : kShapes) list += std::string(list.empty() ? "" : ", ") + "\"" + s.name + "\"";
    reader.Enter("shape");
    reader.Error("expected one of " + list + ", found " + QuoteJson(name));
    reader.Leave();
    return false;
}

void ReadPart(AssetReader& reader, const nlohmann::json& json, ModelPart& part) {
    if (!json.is_object()) {
        reader.Error("expected a part object, found " + QuoteJson(json));
        return;
    }
    reader.CheckKeys(json, {"name", "shape", "size", "radius", "topRadius", "height", "depth", "segments", "rings",
                            "outline", "position", "rotation", "scale", "color", "material"});
    reader.Read(json, "name", part.name);
    PrimitiveDesc& p = part.primitive;
    ReadShape(reader, json, p.shape);
    reader.Read(json, "size", p.size);
    reader.ReadRange(json, "radius", p.radius, 0.0f, 1000.0f);
    reader.ReadRange(json, "topRadius", p.topRadius, 0.0f, 1000.0f);
    reader.ReadRange(json, "height", p.height, 0.0f, 1000.0f);
    reader.ReadRange(json, "depth", p.depth, 0.0f, 1000.0f);
    // The rounded box has its own default of 2 segments, set before the read so that a value in
    // the file replaces it.
    p.segments = p.shape == PrimitiveShape::RoundedBox ? 2 : p.segments;
    reader.ReadCount(json, "segments", p.segments, 1, 64);
    reader.ReadCount(json, "rings", p.rings, 1, 64);
    // The outline is required for an extrusion and optional otherwise, so the shape has to be read
    // before this line.
    reader.Read(json, "outline", p.outline, p.shape == PrimitiveShape::Extrusion);
    ReadPose(reader, json, part.pose);
    reader.Read(json, "color", part.color);
    // Without this key part.material stays null and Build falls back to the default material.
    if (json.contains("material")) {
        AssetRef<Material> material;
        if (reader.Read(json, "material", material)) part.material = material;
    }
}
}  // namespace

std::shared_ptr<Model> LoadModel(const AssetSource& source, std::string& error) {
    AssetReader reader(source);
    nlohmann::json json;
    if (!reader.Parse(json)) {
        error = reader.Errors();
        return nullptr;
    }
    reader.CheckKeys(json, {"parts", "blendShapes"});
    std::vector<ModelPart> parts;
    const auto partsIt = json.find("parts");
    // The end check comes first because the other two tests dereference the iterator.
    if (partsIt == json.end() || !partsIt->is_array() || partsIt->empty()) {
        reader.Enter("parts");
        reader.Error("expected a list of one or more parts, found " +
                     (partsIt == json.end() ? "nothing" : QuoteJson(*partsIt)));
        reader.Leave();
    } else {
        reader.Enter("parts");
        for (std::size_t i = 0; i < partsIt->size(); ++i) {
            reader.Enter(std::to_string(i));
            // A bad entry still takes its place in parts; the error check before Build keeps it
            // from being used.
            ReadPart(reader, (*partsIt)[i], parts.emplace_back());
            reader.Leave();
        }
        reader.Leave();
    }
    std::vector<BlendShapeDesc> shapes;
    if (const auto shapesIt = json.find("blendShapes"); shapesIt != json.end()) {
        reader.Enter("blendShapes");
        if (!shapesIt->is_array())
            reader.Error("expected a list of blend shapes, found " + QuoteJson(*shapesIt));
        // The array test is repeated in the condition because a JSON object also has a size, yet
        // cannot be indexed by number.
        for (std::size_t i = 0; shapesIt->is_array() && i < shapesIt->size(); ++i) {
            const nlohmann::json& s = (*shapesIt)[i];
            reader.Enter(std::to_string(i));
            BlendShapeDesc& shape = shapes.emplace_back();
            if (!s.is_object()) {
                reader.Error("expected a blend shape object, found " + QuoteJson(s));
                reader.Leave();
                continue;
            }
            reader.CheckKeys(s, {"name", "parts"});
            reader.Read(s, "name", shape.name, true);
            const auto moved = s.find("parts");
            if (moved == s.end() || !moved->is_object()) {
                reader.Enter("parts");
                reader.Error("expected an object of part name -> pose, found " +
                             (moved == s.end() ? "nothing" : QuoteJson(*moved)));
                reader.Leave();
            } else {
                reader.Enter("parts");
                for (const auto& [name, pose] : moved->items()) {
                    reader.Enter(name);
                    reader.CheckKeys(pose, {"position", "rotation", "scale"});
                    // The moved pose starts from the part's own pose: only the keys given change.
                    PartPose start;
                    // A part at (0, 1, 0) whose blend shape gives just a rotation keeps (0, 1, 0)
                    // in the moved pose. A name that matches no part gets the default pose here
                    // and is rejected by Build.
                    for (const ModelPart& part : parts) {
                        if (part.name == name) start = part.pose;
                    }
                    ReadPose(reader, pose, start);
                    shape.parts[name] = start;
                    reader.Leave();
                }
                reader.Leave();
            }
            reader.Leave();
        }
        reader.Leave();
    }
    if (reader.HasErrors()) {
        error = reader.Errors();
        return nullptr;
    }
    auto model = Model::Build(parts, shapes, error);
    // Build knows nothing of files, so the path is put in front of its message here.
    if (!model) error = source.file.string() + ": " + error;
    return model;
}

}  // namespace engine
