#include "platform/hudnav/HudNavigationSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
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

HudMarkerDisplay::Marker& HudMarkerDisplay::marker(std::size_t i) {
    while (markers_.size() <= i) {
        SceneObject& o = engine().instantiateEmpty("Marker", &transform());
        auto& rect = o.addComponent<RectTransform>();
        rect.sizeDelta = {26, 26};
        auto& dot = o.addComponent<Image>();
        dot.sprite = sprite;
        dot.raycastTarget = false;
        SceneObject& caption = engine().instantiateEmpty("Label", &o.transform());
        auto& captionRect = caption.addComponent<RectTransform>();
        captionRect.anchoredPosition = {0, 30};
        captionRect.sizeDelta = {240, 34};
        auto& text = caption.addComponent<Text>();
        text.fontSize = 22;
        markers_.push_back({&o, &rect, &dot, &text});
    }
    return markers_[i];
}

void HudMarkerDisplay::lateUpdate() {
    HudNavigationSystem* system = HudNavigationSystem::current();
    Camera* camera = system && system->playerCamera ? system->playerCamera.get() : Camera::main(engine());
    std::size_t shown = 0;
    if (system && camera) {
        for (const HudNavigationElement* element : system->elements()) {
            const float distance = element->distanceToPlayer();
            if (!element->showIndicator || (element->hideWithinDistance > 0 && distance >= 0 &&
                                            distance < element->hideWithinDistance))
                continue;
            Vec3 p = camera->worldToViewportPoint(element->transform().position() + Vec3{0, height, 0});
            const bool onScreen = p.z > 0 && p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;
            if (!onScreen && !element->showOffscreenIndicator) continue;
            Vec2 at{p.x, p.y};
            if (!onScreen) {
                // Behind the camera the projection mirrors: turn it back, then push it out to the edge.
                Vec2 from{at.x - 0.5f, at.y - 0.5f};
                if (p.z <= 0) from = -from;
                const float reach = std::max(std::abs(from.x), std::abs(from.y));
                at = Vec2{0.5f, 0.5f} + (reach > 1e-5f ? from / reach * 0.5f : Vec2{0, -0.5f});
            }
            at = glm::clamp(at, Vec2{edgeMargin}, Vec2{1 - edgeMargin});
            Marker& m = marker(shown++);
            m.rect->anchorMin = m.rect->anchorMax = at;
            m.rect->anchoredPosition = {0, 0};
            m.dot->color = element->color;
            m.text->color = element->color;
            m.text->text = distance >= 0 ? element->label + "  " + std::to_string(static_cast<int>(distance)) + " m"
                                         : element->label;
            m.object->setActive(true);
        }
    }
    for (std::size_t i = shown; i < markers_.size(); ++i)
        if (markers_[i].object) markers_[i].object->setActive(false);
}

void HudMarkerDisplay::describe(TypeBuilder<HudMarkerDisplay>& t) {
    t.field("sprite", &HudMarkerDisplay::sprite).field("height", &HudMarkerDisplay::height)
        .field("edgeMargin", &HudMarkerDisplay::edgeMargin);
}

void registerHudNavigationTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<HudNavigationSystem>("HudNavigationSystem");
    r.add<HudNavigationElement>("HudNavigationElement");
    r.add<HudMarkerDisplay>("HudMarkerDisplay");
}

}  // namespace engine
