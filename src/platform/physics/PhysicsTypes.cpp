/*
 * Makes the physics types known to the global type registry and hands the asset store a loader for
 * triangle meshes. The loader runs later, when a mesh is asked for by name, and turns a JSON file
 * into vertices and indices.
 */
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <stdexcept>

#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

namespace {
std::shared_ptr<TriangleMesh> loadMesh(const std::string& name, Assets& assets) {
    const std::string file = "meshes/" + name + ".json";
    const nlohmann::json doc = assets.readJson(file);
    auto mesh = std::make_shared<TriangleMesh>();
    // Checked access throws on a missing key or a vertex with fewer than three numbers, and the
    // catch adds the file path to the message. Reading the file stays outside, so its errors pass
    // through unchanged.
    try {
        for (const auto& v : doc.at("vertices")) mesh->vertices.push_back({v.at(0), v.at(1), v.at(2)});
        mesh->indices = doc.at("indices").get<std::vector<std::uint32_t>>();
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file + ": not a mesh ({\"vertices\": [[x, y, z], ...], \"indices\": [...]}): " + e.what());
    }
    return mesh;
}
}  // namespace

void registerPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<PhysicMaterial>("PhysicMaterial");
    r.add<Collider>("Collider");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<MeshCollider>("MeshCollider");
    r.add<CharacterController>("CharacterController");
    r.add<Rigidbody>("Rigidbody");
    Assets::addLoader<TriangleMesh>(loadMesh);
}

}  // namespace engine
