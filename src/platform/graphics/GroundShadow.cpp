/*
 * Measures how far the ground lies below an object and turns that height into the darkness of its
 * shadow. The worlds found in awake may be absent, so each use checks for null first.
 */
#include "platform/graphics/GroundShadow.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
// The ray starts this far above the object's origin, so feet sunk a little into the ground still find it.
constexpr float rayLift = 0.3f;
}  // namespace

void GroundShadow::awake() {
    world_ = engine().system<GraphicsWorld>();
    physics_ = engine().system<PhysicsWorld>();
}

void GroundShadow::onEnable() {
    if (world_) world_->add(*this);
}

void GroundShadow::onDisable() {
    if (world_) world_->remove(*this);
    opacity_ = 0;
}

void GroundShadow::lateUpdate() {
    // Cleared first so that every early return below means no shadow; the last ground point and
    // normal stay as they were.
    opacity_ = 0;
    if (!physics_ || !world_ || !world_->groundShadowsDrawn() || maxHeight <= 0) return;
    const Vec3 origin = transform().position() + math::up * rayLift;
    const auto hit = physics_->raycast(origin, -math::up, maxHeight + rayLift, groundLayers.value & PhysicsWorld::defaultQueryLayers,
                                     TriggerInteraction::Ignore);
    if (!hit) return;
    groundPoint_ = hit->point;
    groundNormal_ = hit->normal;
    // At strength 0.55 and maxHeight 12, an object 6 m up gives a hit at 6.3, a height of 6 and an
    // opacity of 0.275. Feet sunk by 0.1 m give a distance of 0.2, and the max turns the negative
    // height into 0.
    const float height = std::max(0.0f, hit->distance - rayLift);
    opacity_ = std::clamp(strength, 0.0f, 1.0f) * (1 - height / maxHeight);
}

void GroundShadow::describe(TypeBuilder<GroundShadow>& t) {
    t.field("radius", &GroundShadow::radius).field("strength", &GroundShadow::strength)
        .field("maxHeight", &GroundShadow::maxHeight).field("groundLayers", &GroundShadow::groundLayers);
}

}  // namespace engine
