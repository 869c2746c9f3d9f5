#pragma once
#include "platform/core/Ref.h"
#include "platform/data/TemplatePool.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// The scene's pool of template copies (the newest one wins), for components that keep placing the same
// objects.
class PoolManager : public engine::TemplatePool {
public:
    inline static engine::Ref<PoolManager> Instance;

    void awake() override { Instance = this; }
    void CreatePool(const engine::AssetRef<engine::Template>& gameObj, int numberOfObj) { createPool(gameObj, numberOfObj); }
    engine::SceneObject* Reuse(const engine::Template* gameObjKey, const engine::Vec3& position,
                               const engine::Quat& orientation) {
        return reuse(gameObjKey, position, orientation);
    }
};

}  // namespace game
