/*
 * Gates the start of the game on a stored consent answer. With consent on record it goes straight
 * to the next scene; otherwise it shows the consent object and waits for ContinueGame, which
 * stores the answer for later runs.
 */
#include "ui/UserConsent.h"

#include "ads/AddsCalling.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/settings/StoredSettings.h"

namespace game {

using namespace engine;

namespace {
constexpr int nextScene = 1;  // "splash"
}

void UserConsent::start() {
    // Only a stored 1 counts as consent; any other value brings up the question.
    if (engine().settings().getInt("UserConsent") == 1) {
        // The ad network forgets between runs, so the stored answer is passed on at every start.
        AddsCalling::SetConsent(true);
        engine().scenes().loadScene(nextScene);
        return;
    }
    if (consent) consent->setActive(true);
}

void UserConsent::InitConsent() {
    for (const Ref<SceneObject>& button : ButtonToShow) {
        // Buttons after the first missing one stay as they were.
        if (!button) return;
        button->setActive(true);
    }
}

void UserConsent::PrivacyPolicy(std::string policy) {
    if (Device* device = engine().system<Device>()) device->openAddress(policy);
}

void UserConsent::ContinueGame() {
    // The answer is passed on and stored before the scene change is requested.
    AddsCalling::SetConsent(true);
    engine().settings().setInt("UserConsent", 1);
    engine().scenes().loadScene(nextScene);
}

void UserConsent::describe(TypeBuilder<UserConsent>& t) {
    t.field("ButtonToShow", &UserConsent::ButtonToShow).field("consent", &UserConsent::consent);
    t.op("InitConsent", &UserConsent::InitConsent).op("PrivacyPolicy", &UserConsent::PrivacyPolicy)
        .op("ContinueGame", &UserConsent::ContinueGame);
}

}  // namespace game
