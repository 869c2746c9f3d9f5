#include "utilities/SkinnedMeshToMesh.h"

#include "platform/data/TypeRegistry.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"

namespace game {

using namespace engine;

void SkinnedMeshToMesh::start() {
    if (particle) coneAngle = particle->coneAngle;
    startRoutine(tick());
}

// Ends with the object's deactivation, as every routine does. A rate of zero or less waits a frame.
Routine SkinnedMeshToMesh::tick() {
    for (;;) {
        if (rate > 0) co_await WaitForSeconds{rate};
        else co_await NextFrame{};
    }
}

void SkinnedMeshToMesh::describe(TypeBuilder<SkinnedMeshToMesh>& t) {
    t.field("skinnedMesh", &SkinnedMeshToMesh::skinnedMesh).field("rate", &SkinnedMeshToMesh::rate)
        .field("particle", &SkinnedMeshToMesh::particle);
}

}  // namespace game
