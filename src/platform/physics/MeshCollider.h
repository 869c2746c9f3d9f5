#pragma once
#include <memory>
#include <vector>

#include "platform/data/Assets.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriangleMesh.h"

class btTriangleIndexVertexArray;

namespace engine {

// Static triangle geometry (level blocks, terrain). It collides with rigid bodies and controllers but is
// never part of a rigid body itself. As a trigger it reports only what touches its surface.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    // The mesh set in code, else the one named in scene data.
    const TriangleMesh* mesh() const { return mesh_ ? mesh_.get() : asset_.get(); }
    void setMesh(std::shared_ptr<const TriangleMesh> mesh);
    static void describe(TypeBuilder<MeshCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
    bool fitsRigidbody() const override { return false; }

private:
    AssetRef<TriangleMesh> asset_;
    std::shared_ptr<const TriangleMesh> mesh_;
    // The scaled copy Bullet reads from while the shape lives.
    std::vector<float> scaledVertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
};

}  // namespace engine
