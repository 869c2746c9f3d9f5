#pragma once
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"

namespace engine {

// Copies of templates made once and handed out again and again, so a scene that keeps placing the same
// objects never builds one while it plays. The copies hang under the pool's object, switched off until
// reused; each reuse takes the copy that has waited longest.
class TemplatePool : public Component {
public:
    // Makes `count` more switched-off copies of `templ`. Throws LoadError when the template does not build.
    void createPool(const AssetRef<Template>& templ, int count);
    // Places the next copy of `key` at a world pose and switches it on; null (with one warning per template)
    // when no pool was made for it. A copy destroyed meanwhile is made again.
    SceneObject* reuse(const Template* key, const Vec3& position, const Quat& rotation);
    int pooledCount(const Template* key) const;

private:
    struct Pool {
        AssetRef<Template> templ;
        std::vector<Ref<SceneObject>> copies;
        std::size_t next = 0;
    };
    SceneObject& makeCopy(const Template& templ);

    std::unordered_map<const Template*, Pool> pools_;
    std::vector<const Template*> warned_;
};

}  // namespace engine
