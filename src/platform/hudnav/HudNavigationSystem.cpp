#include "platform/hudnav/HudNavigationSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

void HudNavigationSystem::awake() { current_ = this; }

void HudNavigationSystem::describe(TypeBuilder<HudNavigationSystem>& t) {
    t.field("playerTransform", &HudNavigationSystem::playerTransform)
        .field("playerCamera", &HudNavigationSystem::playerCamera);
}

void HudNavigationElement::onEnable() {
    if (HudNavigationSystem* s = HudNavigationSystem::current()) s->elements_.push_back(this);
}

void HudNavigationElement::onDisable() {
    if (HudNavigationSystem* s = HudNavigationSystem::current()) std::erase(s->elements_, this);
}

float HudNavigationElement::distanceToPlayer() const {
    HudNavigationSystem* s = HudNavigationSystem::current();
    if (!s || !s->playerTransform) return -1;
    return glm::length(s->playerTransform->position() - transform().position());
}

void HudNavigationElement::describe(TypeBuilder<HudNavigationElement>& t) {
    t.field("showIndicator", &HudNavigationElement::showIndicator)
        .field("showOffscreenIndicator", &HudNavigationElement::showOffscreenIndicator)
        .field("hideWithinDistance", &HudNavigationElement::hideWithinDistance)
        .field("label", &HudNavigationElement::label).field("color", &HudNavigationElement::color);
}

void registerHudNavigationTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<HudNavigationSystem>("HudNavigationSystem");
    r.add<HudNavigationElement>("HudNavigationElement");
}

}  // namespace engine
