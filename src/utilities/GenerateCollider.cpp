/*
 * Collects components from the object and its children, adds mesh colliders or destroys the
 * colliders found, then destroys itself, so one instance serves for one operation.
 */
#include "utilities/GenerateCollider.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshToCollider.h"

namespace game {

using namespace engine;

void GenerateCollider::GenerateChildColliders() {
    std::vector<MeshRenderer*> renderers;
    object().getComponentsInChildren<MeshRenderer>(renderers);
    for (MeshRenderer* renderer : renderers) {
        SceneObject& part = renderer->object();
        // A collider of whatever kind is kept, so a part that already has one gets no second.
        if (part.getComponent<Collider>()) continue;
        if (!addMeshColliderFromMesh(part)) continue;
        engine().log().info("Add MeshCollider To Object Named " + part.name());
    }
    engine().destroy(*this);
}

void GenerateCollider::RemoveChildColliders() {
    std::vector<Collider*> colliders;
    object().getComponentsInChildren<Collider>(colliders);
    // Colliders placed by hand go too, since the search does not tell them from generated ones.
    for (Collider* collider : colliders) engine().destroy(*collider);
    engine().destroy(*this);
}

void GenerateCollider::describe(TypeBuilder<GenerateCollider>& t) {
    t.op("GenerateChildColliders", &GenerateCollider::GenerateChildColliders)
        .op("RemoveChildColliders", &GenerateCollider::RemoveChildColliders);
}

}  // namespace game
