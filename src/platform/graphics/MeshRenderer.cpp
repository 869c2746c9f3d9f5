/*
 * Registers the renderer with the graphics world while it is enabled; awake must run first, since
 * without world_ the other hooks do nothing.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/data/TypeRegistry.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/MeshFilter.h"

namespace engine {

MeshFilter* MeshRenderer::filter() {
    if (MeshFilter* f = filter_.get()) return f;
    // Reached on every call until a filter is found, so one added later is still picked up.
    filter_.reset(getComponent<MeshFilter>());
    return filter_.get();
}

void MeshRenderer::awake() { world_ = engine().system<GraphicsWorld>(); }

void MeshRenderer::onEnable() {
    if (world_) world_->add(*this);
}

void MeshRenderer::onDisable() {
    if (world_) world_->remove(*this);
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) { t.field("material", &MeshRenderer::material); }

}  // namespace engine
