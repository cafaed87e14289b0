// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Model.h"

namespace testing_support {

// Where the face's mouth sits, in front of its head.
inline constexpr engine::Vec3 kMouthPosition{0.0f, -0.08f, 0.25f};

// The mouth posed at its place, scaled by `scale`: a blend shape's target.
inline engine::PartPose MouthScaled(engine::Vec3 scale) {
    return engine::PartPose{kMouthPosition, engine::kIdentity, scale};
}

// A face for blend-shape tests: a head (a sphere) and a mouth (a thin box 0.02 high) in front of it. Shape 0,
// "Open", stretches the mouth to four times its height; the shapes in `more` follow it, from index 1.
inline std::shared_ptr<engine::Model> FaceModel(std::vector<engine::BlendShapeDesc> more) {
    engine::ModelPart head;
    head.name = "head";
    head.primitive.shape = engine::PrimitiveShape::Sphere;
    head.primitive.radius = 0.2f;
    engine::ModelPart mouth;
    mouth.name = "mouth";
    mouth.primitive.size = {0.12f, 0.02f, 0.02f};
    mouth.pose.position = kMouthPosition;
    std::vector<engine::BlendShapeDesc> shapes = {{"Open", {{"mouth", MouthScaled({1.0f, 4.0f, 1.0f})}}}};
    for (engine::BlendShapeDesc& shape : more) shapes.push_back(std::move(shape));
    std::string error;
    auto model = engine::Model::Build({head, mouth}, shapes, error);
    EXPECT_TRUE(model) << error;
    return model;
}

// The height of the face's mouth in a (morphed) mesh of it.
inline float MouthHeight(const engine::Mesh& mesh) {
    float lo = 1.0f;
    float hi = -1.0f;
    for (const engine::Vec3& p : mesh.positions) {
        if (p.z < 0.235f) continue;  // the mouth stands out in front of the head
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    return hi - lo;
}

}  // namespace testing_support
