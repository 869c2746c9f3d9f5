/*
 * Lists the light in the graphics world while it is enabled; awake must run first, as it finds the
 * world that both steps use.
 */
#include "platform/graphics/Light.h"

#include "platform/data/TypeRegistry.h"
#include "platform/graphics/GraphicsWorld.h"

namespace engine {

void Light::awake() { world_ = engine().system<GraphicsWorld>(); }

void Light::onEnable() {
    if (world_) world_->add(*this);
}

void Light::onDisable() {
    if (world_) world_->remove(*this);
}

void Light::describe(TypeBuilder<Light>& t) { t.field("color", &Light::color).field("intensity", &Light::intensity); }

}  // namespace engine
