#pragma once
#include <memory>

#include "platform/physics/TriangleMesh.h"

namespace engine {

struct Mesh;
class MeshCollider;
class SceneObject;

// The triangles of a drawn mesh, so a collider matches exactly what is seen.
std::shared_ptr<const TriangleMesh> triangleMeshOf(const Mesh& mesh);
// The triangles of the mesh of the object's MeshFilter; null when it draws no triangles.
std::shared_ptr<const TriangleMesh> drawnTriangles(const SceneObject& object);

// Gives `object` a MeshCollider shaped like the mesh of its MeshFilter; null when it has no mesh to take.
MeshCollider* addMeshColliderFromMesh(SceneObject& object);

}  // namespace engine
