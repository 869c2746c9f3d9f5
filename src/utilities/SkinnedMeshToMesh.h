#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Keeps a character's drawn body, an interval and a particle effect together: before its first frame it
// copies the effect's emission shape, then wakes every `rate` seconds while its object is active. It
// changes nothing; effects set up around it read the same fields.
class SkinnedMeshToMesh : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> skinnedMesh;
    float rate = 0.5f;
    engine::Ref<engine::ParticleSystem> particle;

    void start() override;

    static void describe(engine::TypeBuilder<SkinnedMeshToMesh>& t);

private:
    engine::Routine tick();
    float coneAngle = 0;  // the copy of the effect's shape
};

}  // namespace game
