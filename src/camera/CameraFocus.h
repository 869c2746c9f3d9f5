#pragma once
#include "platform/camera/CameraBlend.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class VirtualCamera;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class CameraManager;
class GameManager;
class UIManager;

// A short camera shot of something in the level: Focus raises `VirtualCamera` above the gameplay cameras
// with the `FocusStart` blend, optionally locks the on-screen controls, fires `focusStartEvent` once the
// camera has arrived, and later (after `focusEndDelay`, or after EndFoucs when `endManually`) blends back
// with `FocusEnd`, gives the controls back and fires `focusEndEvent`. A focus placed without a camera
// manager set runs by itself 2 s after its object first becomes active.
class CameraFocus : public engine::Component {
public:
    static constexpr int focusPriority = 11;
    static constexpr float autoFocusDelay = 2;

    engine::Ref<engine::VirtualCamera> VirtualCamera;
    engine::CameraBlendDefinition FocusStart;
    engine::EventHook focusStartEvent;
    engine::CameraBlendDefinition FocusEnd;
    engine::EventHook focusEndEvent;
    engine::CameraBlendDefinition defaultBlend;
    bool offControls = false;
    bool endManually = false;
    float focusEndDelay = 5;
    float startTime = 0;
    engine::Ref<GameManager> gameManager;
    engine::Ref<CameraManager> cameraManager;
    engine::Ref<UIManager> uIManager;

    void start() override;
    void onDisable() override;

    void Focus();
    void EndFoucs();
    bool focusing() const { return focusing_; }

    static void describe(engine::TypeBuilder<CameraFocus>& t);

private:
    engine::Routine arrival();
    engine::Routine comeBack(float delay);
    void takeManagers();
    void setBrainBlend(const engine::CameraBlendDefinition& blend);
    // Camera back, controls back (unless a conversation or cutscene holds them).
    void release();
    bool controlsHeldElsewhere() const;

    bool focusing_ = false;
};

}  // namespace game
