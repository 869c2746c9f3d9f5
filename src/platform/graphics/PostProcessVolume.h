#pragma once
#include "platform/core/Component.h"

namespace engine {

class GraphicsWorld;
template <class T>
class TypeBuilder;

// Blur along the camera's motion; `intensity` from 0 (none) to 1.
struct MotionBlur {
    bool enabled = false;  // whether the volume's profile has the effect at all
    float intensity = 0;
    static void describe(TypeBuilder<MotionBlur>& t);
};

// Post-processing effects applied to the whole view while the volume is enabled, scaled by `weight`.
class PostProcessVolume : public Component {
public:
    float weight = 1;
    MotionBlur motionBlur;

    // The motion-blur effect of this volume's profile, or null when the profile has none.
    MotionBlur* findMotionBlur() { return motionBlur.enabled ? &motionBlur : nullptr; }
    // The blur this volume asks for: intensity times weight, each clamped to [0, 1].
    float motionBlurAmount() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<PostProcessVolume>& t);

private:
    GraphicsWorld* world_ = nullptr;
};

}  // namespace engine
