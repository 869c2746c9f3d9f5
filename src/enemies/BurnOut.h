#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
struct Material;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Makes its renderer look burnt: Burn plays the explosion, if there is one, and a second later chars the
// material to a dark grey. Each renderer owns its material, so only this object darkens.
class BurnOut : public engine::Component {
public:
    static constexpr float charDelay = 1;

    engine::Ref<engine::MeshRenderer> rend;
    engine::Material* mat = nullptr;
    std::string texture;
    engine::Ref<engine::ParticleSystem> explosion;

    void awake() override;
    void Burn();

    static void describe(engine::TypeBuilder<BurnOut>& t);

private:
    engine::Routine burn();
};

}  // namespace game
