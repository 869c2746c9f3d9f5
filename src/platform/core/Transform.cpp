/*
 * Computes world poses from local values and edits the hierarchy. Only local values are
 * authoritative: world setters convert into the parent's space and go through the local setters,
 * which stamp the change and mark the cached pose stale. World getters refresh that cache on
 * demand, parents first. Reparenting moves the owning pointer from one sibling list to another and
 * then tells the engine.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace engine {

Transform::~Transform() = default;

void Transform::markStale() {
    if (stale_) return;
    stale_ = true;
    for (auto& c : children_) c->transform().markStale();
}

// Scale applies first, then rotation, then translation. Asking the parent for its matrix refreshes
// any stale ancestors first, so a fresh transform never sits below a stale one; the early exit in
// markStale() relies on that.
void Transform::refreshWorld() const {
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    stale_ = false;
}

// Takes the newest stamp on the way up. With stamps 5 here, 9 on the parent and 7 on the
// grandparent the result is 9; with the parent as `ancestor` it is 5.
std::uint64_t Transform::changeMarkBelow(const Transform* ancestor) const {
    std::uint64_t mark = 0;
    for (const Transform* t = this; t && t != ancestor; t = t->parent_) mark = std::max(mark, t->changed_);
    return mark;
}

Vec3 Transform::position() const { return parent_ ? Vec3(localToWorldMatrix()[3]) : localPosition_; }

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f)) : p);
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (stale_) refreshWorld();
    return worldRotation_;
}

// The world rotation is parent * local, so the local one is inverse(parent) * q.
void Transform::setRotation(const Quat& q) { setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

// Multiplies the scales per axis and ignores rotations between the levels: a parent scale of (2,
// 1, 1) and a local scale of (3, 1, 1) give (6, 1, 1).
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // A target at this position gives no direction to look in, so the rotation is left alone.
    if (glm::length(dir) > math::epsilon) setRotation(math::lookRotation(dir, worldUp));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat q = math::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    const Quat q = math::angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::translate(const Vec3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

std::vector<std::unique_ptr<SceneObject>>& Transform::siblings() {
    return parent_ ? parent_->children_ : object().scene().roots_;
}

// Also true for the transform itself, which is why setParent() refuses to parent an object under
// itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) {
        engine().log().error("cannot parent " + object().path() + " under its own descendant");
        return;
    }
    // The world pose has to be read before parent_ changes, since it is derived from the parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    // siblings() picks the list by parent_, so the object must leave its old list before parent_
    // is set.
    auto& from = siblings();
    auto it = std::find_if(from.begin(), from.end(), [&](auto& o) { return o.get() == &object(); });
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);

    parent_ = parent;
    changed();
    if (parent) {
        if (&parent->object().scene() != &object().scene()) object().setScene(parent->object().scene());
        parent->children_.push_back(std::move(self));
    } else {
        object().scene().roots_.push_back(std::move(self));
    }

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // Divides the old world scale by the new parent's: 6 under a parent of 2 becomes a local
        // 3. An axis on which the parent's scale is 0 gets 0 instead of a division by zero.
        const Vec3 ps = parent ? parent->lossyScale() : Vec3(1.0f);
        setLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0));
    }
    engine().hierarchyChanged(object());
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &children_[index]->transform();
}

int Transform::siblingIndex() const {
    auto& list = const_cast<Transform*>(this)->siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &object()) return static_cast<int>(i);
    return -1;
}

// `index` is the final position, clamped to the list. Moving A from 0 to 2 in A, B, C, D first
// leaves B, C, D, and inserting at 2 gives B, C, A, D.
void Transform::setSiblingIndex(int index) {
    auto& list = siblings();
    const int from = siblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == to) return;
    std::unique_ptr<SceneObject> self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

void Transform::setObjectActive(bool active) { object().setActive(active); }

// An empty path returns this transform. Each step takes the first child with the name and does not
// go back, so a second child of the same name is never searched.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : t->children_)
            if (c->name() == name) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

}  // namespace engine
