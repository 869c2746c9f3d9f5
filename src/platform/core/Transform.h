#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum class Space { Self, World };

// Position, rotation and scale of a scene object, and its place in the hierarchy. Every object has one,
// always its first component. Children are owned here, in sibling order. The world matrix and rotation are
// cached: a change to a local value or the parent marks this transform and its descendants stale, and the
// next query recomputes them from the nearest fresh ancestor, so reading a pose that did not move costs nothing.
// Each change is also stamped (see changeMark), so a system that copies poses elsewhere can skip the unmoved.
class Transform : public Component {
public:
    ~Transform() override;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        changed();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        changed();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        changed();
    }
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::euler(e)); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(math::euler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * math::forward; }
    Vec3 right() const { return rotation() * math::right; }
    Vec3 up() const { return rotation() * math::up; }
    void setForward(const Vec3& f) { setRotation(math::lookRotation(f)); }

    void lookAt(const Vec3& target, const Vec3& worldUp = math::up);
    void lookAt(const Transform& target, const Vec3& worldUp = math::up) { lookAt(target.position(), worldUp); }
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void translate(const Vec3& delta, Space space = Space::Self);

    const Mat4& localToWorldMatrix() const {
        if (stale_) refreshWorld();
        return world_;
    }
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    // A stamp that grows whenever the world pose or scale may have changed: a new local value here or on
    // an ancestor, or a new parent. Whoever keeps the stamp it last saw can tell whether anything moved
    // without composing the pose; it costs a walk up the parents and nothing else.
    std::uint64_t changeMark() const { return changeMarkBelow(nullptr); }
    // The same for the pose relative to `ancestor`: changes to `ancestor` and above it do not count.
    std::uint64_t changeMarkBelow(const Transform* ancestor) const;

    Transform* parent() const { return parent_; }
    Transform& root();
    // Moves this object under `parent` (the scene root when null), at the end of the new sibling list.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    bool isChildOf(const Transform& other) const;
    // Switches this transform's object on or off; bindable in scene data as Transform.SetActive.
    void setObjectActive(bool active);
    // A descendant by relative path of child names ("Arm/Hand").
    Transform* find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    std::vector<std::unique_ptr<SceneObject>>& siblings();
    // Stamps this transform with the next change mark and marks its world pose stale.
    void changed() {
        changed_ = ++lastChange_;
        markStale();
    }
    // A stale transform's descendants are all stale too, so marking stops at the first one already marked.
    void markStale();
    void refreshWorld() const;

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool stale_ = true;
    // Stamps come from one counter for every transform, so a new parent's older stamps cannot hide a move.
    // Engines run on one thread.
    inline static std::uint64_t lastChange_ = 0;
    std::uint64_t changed_ = ++lastChange_;
};

}  // namespace engine
