/*
 * Turns the physics trigger callbacks into event hooks, letting a callback through only when the
 * other object's tag is in the zone's list. The three handlers share one linear tag search, and
 * entering also plays a sound.
 */
#include "interaction/TriggerEvents.h"

#include <algorithm>

#include "audio/AudioController.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace engine;

bool hasTag(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void TriggerEvents::onTriggerEnter(Collider& other) {
    if (!hasTag(Tag, other.object().tag())) return;
    TriggerEnter.invoke();
    // Played after the hook, so a scene without an audio controller loses the sound but not the
    // event.
    if (AudioController* audio = AudioController::audioControllerInstance.get()) audio->PlaySFX(enterSound);
}

void TriggerEvents::onTriggerStay(Collider& other) {
    if (hasTag(Tag, other.object().tag())) TriggerStay.invoke();
}

void TriggerEvents::onTriggerExit(Collider& other) {
    if (hasTag(Tag, other.object().tag())) TriggerExit.invoke();
}

void TriggerEvents::describe(TypeBuilder<TriggerEvents>& t) {
    t.field("Tag", &TriggerEvents::Tag).field("TriggerEnter", &TriggerEvents::TriggerEnter)
        .field("TriggerStay", &TriggerEvents::TriggerStay).field("TriggerExit", &TriggerEvents::TriggerExit);
}

}  // namespace game
