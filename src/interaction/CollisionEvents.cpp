/*
 * Filters collision starts by tag before running the hook. A collision without a transform is
 * ignored; otherwise hasTag compares the other object's tag with the Tag list.
 */
#include "interaction/CollisionEvents.h"

#include "interaction/TriggerEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collision.h"

namespace game {

using namespace engine;

void CollisionEvents::onCollisionEnter(const Collision& collision) {
    if (collision.transform && hasTag(Tag, collision.transform->object().tag())) CollisionEnter.invoke();
}

void CollisionEvents::describe(TypeBuilder<CollisionEvents>& t) {
    t.field("Tag", &CollisionEvents::Tag).field("CollisionEnter", &CollisionEvents::CollisionEnter);
}

}  // namespace game
