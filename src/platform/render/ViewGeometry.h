#pragma once
// Small measures of a mesh instance in the view, shared by the batches, the occlusion culler and the
// characters' detail.
#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace engine {

// The row of a view-projection matrix whose dot product with a world point (w = 1) is its depth in the view.
inline Vec4 viewDepthRow(const Mat4& viewProjection) {
    return {viewProjection[0][3], viewProjection[1][3], viewProjection[2][3], viewProjection[3][3]};
}

// The largest scale a model matrix applies along any of its axes.
inline float largestScale(const Mat4& model) {
    return std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                               glm::dot(Vec3(model[2]), Vec3(model[2]))}));
}

// Half the size of the world-space box round a local box of half size `half` under `model`.
inline Vec3 worldHalfExtent(const Mat4& model, Vec3 half) {
    return glm::mat3(Vec3(glm::abs(model[0])), Vec3(glm::abs(model[1])), Vec3(glm::abs(model[2]))) * half;
}

// A slab lying on the ground (a street, a pavement, the ground itself): far wider than it is tall.
inline bool liesFlat(Vec3 extent) { return extent.y * 8 < std::min(extent.x, extent.z); }

}  // namespace engine
