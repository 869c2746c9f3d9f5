#pragma once
#include <vector>

#include "platform/camera/CameraBlend.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/SceneObject.h"
#include "story/Dialoague.h"

namespace engine {
class VirtualCamera;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class HumanBehaviour;

// One conversation placed in the scene: its speaker, lines, camera and blends. `RunDialog` is bound to a
// hook of the scene (a zone, a button); the gameplay scene's conversation manager plays the lines.
class DialogAction : public engine::Component {
public:
    bool UsePicture = false;
    bool EndWithDefaultAction = true;
    engine::Ref<HumanBehaviour> behaviour;
    std::vector<Dialoague> Dialogues;
    engine::EventHook DialogEndEvent;
    engine::Ref<engine::VirtualCamera> camera;
    engine::CameraBlendDefinition FocusStart;
    engine::CameraBlendDefinition FocusEnd;

    void RunDialog();
    void DialogueEnd(engine::SceneObject* Panel);
    // Gives the view back from this conversation's camera, without ending the conversation: a conversation
    // that another one replaces lets go of its camera this way, and its hooks never run.
    void ReleaseCamera();

    static void describe(engine::TypeBuilder<DialogAction>& t);
};

}  // namespace game
