/*
 * Keeps a ring of copies per template: createPool fills it, and reuse hands out the copy at next,
 * then moves next on, remaking a copy whose reference has become null.
 */
#include "platform/data/TemplatePool.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace engine {

SceneObject& TemplatePool::makeCopy(const Template& templ) {
    SceneObject& copy = engine().instantiate(templ, &transform());
    copy.setActive(false);
    return copy;
}

void TemplatePool::createPool(const AssetRef<Template>& templ, int count) {
    if (!templ) return;
    Pool& pool = pools_[templ.get()];
    pool.templ = templ;
    for (int i = 0; i < count; ++i) pool.copies.emplace_back(&makeCopy(*templ));
}

SceneObject* TemplatePool::reuse(const Template* key, const Vec3& position, const Quat& rotation) {
    auto it = pools_.find(key);
    if (it == pools_.end() || it->second.copies.empty()) {
        // A null key gets null back without a warning.
        if (key && std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
            warned_.push_back(key);
            engine().log().warning(object().path() + ": no pool of '" + key->name + "' to reuse");
        }
        return nullptr;
    }
    Pool& pool = it->second;
    Ref<SceneObject>& slot = pool.copies[pool.next];
    // Wraps round the ring: with 3 copies the slots go 0, 1, 2, 0. The empty test above keeps the
    // divisor from being zero.
    pool.next = (pool.next + 1) % pool.copies.size();
    if (!slot) slot = &makeCopy(*pool.templ);
    SceneObject& copy = *slot;
    copy.setActive(false);  // a copy still in use starts over where it is placed next
    // Placed while switched off, so whatever runs on switching on already sees the new pose.
    copy.transform().setPositionAndRotation(position, rotation);
    copy.setActive(true);
    return &copy;
}

int TemplatePool::pooledCount(const Template* key) const {
    auto it = pools_.find(key);
    // Slots whose copy was destroyed still count, as reuse refills them.
    return it == pools_.end() ? 0 : static_cast<int>(it->second.copies.size());
}

}  // namespace engine
