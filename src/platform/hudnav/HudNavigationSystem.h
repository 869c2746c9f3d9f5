#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class Camera;
class HudNavigationElement;
template <class T> class TypeBuilder;

// The centre of the HUD markers: which transform stands for the player and which camera looks at it.
// The front end draws every enabled marker relative to these two.
class HudNavigationSystem : public Component {
public:
    Ref<Transform> playerTransform;
    Ref<Camera> playerCamera;

    void awake() override;
    const std::vector<HudNavigationElement*>& elements() const { return elements_; }
    static HudNavigationSystem* current() { return current_.get(); }

    static void describe(TypeBuilder<HudNavigationSystem>& t);

private:
    friend class HudNavigationElement;
    inline static Ref<HudNavigationSystem> current_;
    std::vector<HudNavigationElement*> elements_;
};

// A marker on the HUD for its object: on screen above it, or at the screen's edge pointing at it.
class HudNavigationElement : public Component {
public:
    bool showIndicator = true;
    bool showOffscreenIndicator = true;
    float hideWithinDistance = 0;  // the marker hides when the player is closer than this
    std::string label;
    Color color{1, 0.8f, 0.2f, 1};

    void onEnable() override;
    void onDisable() override;
    // Distance from the system's player, or -1 without one.
    float distanceToPlayer() const;

    static void describe(TypeBuilder<HudNavigationElement>& t);
};

void registerHudNavigationTypes();

}  // namespace engine
