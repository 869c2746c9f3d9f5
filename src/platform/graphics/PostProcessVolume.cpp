/*
 * Works out a volume's motion-blur strength and keeps the volume registered with the graphics
 * world while it is enabled.
 */
#include "platform/graphics/PostProcessVolume.h"

#include <algorithm>

#include "platform/data/TypeRegistry.h"
#include "platform/graphics/GraphicsWorld.h"

namespace engine {

void MotionBlur::describe(TypeBuilder<MotionBlur>& t) {
    t.field("enabled", &MotionBlur::enabled).field("intensity", &MotionBlur::intensity);
}

float PostProcessVolume::motionBlurAmount() const {
    if (!motionBlur.enabled) return 0;
    // Each factor is clamped before the product, so an excess in one cannot make up for the other:
    // intensity 3 at weight 0.5 gives 0.5.
    return std::clamp(motionBlur.intensity, 0.0f, 1.0f) * std::clamp(weight, 0.0f, 1.0f);
}

void PostProcessVolume::awake() { world_ = engine().system<GraphicsWorld>(); }

void PostProcessVolume::onEnable() {
    if (world_) world_->add(*this);
}

void PostProcessVolume::onDisable() {
    if (world_) world_->remove(*this);
}

void PostProcessVolume::describe(TypeBuilder<PostProcessVolume>& t) {
    t.field("weight", &PostProcessVolume::weight).field("motionBlur", &PostProcessVolume::motionBlur);
}

}  // namespace engine
