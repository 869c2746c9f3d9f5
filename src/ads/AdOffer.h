#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Device;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Shows an ad offer (a reward button) only while the internet is reachable: offline, the offer is hidden
// rather than failing when pressed.
class AdOffer : public engine::Component {
public:
    engine::Ref<engine::SceneObject> offer;

    void awake() override;
    void onEnable() override { update(); }
    void update() override;

    static void describe(engine::TypeBuilder<AdOffer>& t);

private:
    engine::Device* device_ = nullptr;
};

}  // namespace game
