#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// The consent screen of the start scene, asked once per installation: once the player has accepted, every
// launch passes the stored consent to the ad network and goes straight on to the scene at position 1.
class UserConsent : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> ButtonToShow;
    engine::Ref<engine::SceneObject> consent;

    void start() override;
    void InitConsent();
    void PrivacyPolicy(std::string policy);
    void ContinueGame();

    static void describe(engine::TypeBuilder<UserConsent>& t);
};

}  // namespace game
