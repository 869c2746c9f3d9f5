/*
 * Keeps the lists by plain pointer, so a component must take itself out before it is destroyed,
 * and works out the motion blur from the enabled volumes.
 */
#include "platform/graphics/GraphicsWorld.h"

#include <algorithm>

#include "platform/graphics/PostProcessVolume.h"

namespace engine {

float GraphicsWorld::motionBlur() const {
    // Starting at 0 means no blur when there are no volumes.
    float strongest = 0;
    for (const PostProcessVolume* v : volumes_) strongest = std::max(strongest, v->motionBlurAmount());
    return strongest;
}

void GraphicsWorld::add(MeshRenderer& r) {
    meshRenderers_.push_back(&r);
    ++meshRendererVersion_;
}

void GraphicsWorld::remove(MeshRenderer& r) {
    std::erase(meshRenderers_, &r);
    ++meshRendererVersion_;
}

GraphicsWorld& addGraphicsWorld(Engine& engine) {
    if (GraphicsWorld* existing = engine.system<GraphicsWorld>()) return *existing;
    return engine.addSystem<GraphicsWorld>();
}

}  // namespace engine
