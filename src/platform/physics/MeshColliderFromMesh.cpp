#include "platform/core/SceneObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/MeshToCollider.h"

namespace engine {

MeshCollider* addMeshColliderFromMesh(SceneObject& object) {
    auto triangles = drawnTriangles(object);
    if (!triangles) return nullptr;
    // Shaped before it is added, so it joins the physics world with its mesh.
    std::unique_ptr<MeshCollider> collider = makeComponent<MeshCollider>();
    collider->setMesh(std::move(triangles));
    return static_cast<MeshCollider*>(&object.addComponent(std::move(collider)));
}

}  // namespace engine
