/*
 * Builds a static triangle mesh shape for Bullet from a shared mesh, after checking that the mesh
 * is usable. makeShape copies the scaled vertices and the indices into members, describes those
 * buffers to Bullet and returns a shape over them; an unusable mesh is logged and gives null
 * instead.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/BulletGlue.h"

namespace engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    shapeChanged();
}

namespace {
// "" when Bullet can build a triangle mesh from `m`, otherwise what is wrong with it.
std::string meshProblem(const TriangleMesh* m) {
    // The null test must come first, as the rest dereferences m.
    if (!m) return "it has no mesh";
    if (m->indices.empty() || m->indices.size() % 3 != 0) return "its mesh needs three indices per triangle";
    // With 4 vertices, index 3 passes and 4 is refused, so Bullet never reads past the vertex
    // array.
    for (std::uint32_t i : m->indices)
        if (i >= m->vertices.size()) return "its mesh has an index past the last vertex";
    for (const Vec3& v : m->vertices)
        if (!finite(v)) return "its mesh has a vertex that is not finite";
    return {};
}
}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) {
    triangles_.reset();
    const TriangleMesh* m = mesh();
    if (const std::string problem = meshProblem(m); !problem.empty()) {
        engine().log().warning(object().path() + ": MeshCollider stays out of the world: " + problem);
        return nullptr;
    }
    scaledVertices_.clear();
    for (const Vec3& v : m->vertices) {
        const Vec3 s = v * scale;
        scaledVertices_.insert(scaledVertices_.end(), {s.x, s.y, s.z});
    }
    indices_.assign(m->indices.begin(), m->indices.end());
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indices_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(m->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(scaledVertices_.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    // Bullet keeps pointers to these buffers rather than copies, so scaledVertices_, indices_ and
    // triangles_ must stay alive and unresized while the shape is in use.
    triangles_ = std::make_unique<btTriangleIndexVertexArray>();
    triangles_->addIndexedMesh(part, PHY_INTEGER);
    return std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) { t.base<Collider>().field("mesh", &MeshCollider::asset_); }

}  // namespace engine
