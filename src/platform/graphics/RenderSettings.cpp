/*
 * Keeps a scene's light and fog settings registered with the graphics world while they are
 * enabled, and names their fields for the type registry.
 */
#include "platform/graphics/RenderSettings.h"

#include "platform/data/TypeRegistry.h"
#include "platform/graphics/GraphicsWorld.h"

namespace engine {

void RenderSettings::awake() { world_ = engine().system<GraphicsWorld>(); }

void RenderSettings::onEnable() {
    // Null when the engine has no graphics world or awake has not run yet; the settings then stay
    // unregistered.
    if (world_) world_->add(*this);
}

void RenderSettings::onDisable() {
    if (world_) world_->remove(*this);
}

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) {
    t.field("ambientColor", &RenderSettings::ambientColor).field("skyColor", &RenderSettings::skyColor)
        .field("horizonColor", &RenderSettings::horizonColor).field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor).field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd);
}

}  // namespace engine
