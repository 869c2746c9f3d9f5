#include "platform/render/CharacterDetail.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/render/ViewGeometry.h"

namespace engine {

namespace {

// A flattened shadow reaches at most this many times a character's size away from it (the sun is never lower
// than the flattening allows), so a character this far past the fog's end has all of its shadow in the fog.
constexpr float shadowReach = 3;

}  // namespace

DetailLevel chooseDetail(DetailLevel current, float pixels) {
    return pixels < (current == DetailLevel::Far ? farBelowPixels.above : farBelowPixels.below) ? DetailLevel::Far
                                                                                                : DetailLevel::Near;
}

void CharacterDetail::clear() {
    carried_.clear();
    for (const Character& c : characters_) carried_.emplace(c.shadow, c.level);
    characters_.clear();
    parts_.clear();
    indexOf_.clear();
}

std::uint32_t CharacterDetail::add(const GroundShadow& shadow, const MeshRenderer& renderer, const Mesh& mesh) {
    auto [it, added] = indexOf_.emplace(&shadow, static_cast<std::uint32_t>(characters_.size()));
    if (added) {
        const auto carried = carried_.find(&shadow);
        characters_.push_back({&shadow, carried == carried_.end() ? DetailLevel::Near : carried->second});
    }
    parts_.push_back({&renderer.transform(), it->second, mesh.bounds.center(), glm::length(mesh.bounds.size()) * 0.5f});
    return it->second;
}

void CharacterDetail::update(const Mat4& viewProjection, float focalPixels, float fogEnd) {
    constexpr float huge = std::numeric_limits<float>::max();
    boxes_.assign(characters_.size(), {Vec3(huge), Vec3(-huge)});
    for (const Part& p : parts_) {
        const Mat4& model = p.transform->localToWorldMatrix();
        const float scale = largestScale(model);
        const Vec3 centre(model * Vec4(p.centre, 1));
        auto& [low, high] = boxes_[p.character];
        low = glm::min(low, centre - p.radius * scale);
        high = glm::max(high, centre + p.radius * scale);
    }
    const Vec4 depthRow = viewDepthRow(viewProjection);
    for (std::size_t i = 0; i < characters_.size(); ++i) {
        Character& c = characters_[i];
        const auto& [low, high] = boxes_[i];
        const float size = glm::length(high - low);
        const float depth = glm::dot(depthRow, Vec4((low + high) * 0.5f, 1));
        // Behind the camera or around it a character counts as large: it is at its level as soon as it shows.
        c.pixels = depth > 0 ? size * focalPixels / depth : huge;
        c.level = chooseDetail(c.level, c.pixels);
        c.shadowShown = depth - shadowReach * size <= fogEnd;
    }
}

const CharacterDetail::Character* CharacterDetail::find(const GroundShadow& shadow) const {
    const auto it = indexOf_.find(&shadow);
    return it == indexOf_.end() ? nullptr : &characters_[it->second];
}

}  // namespace engine
