#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/timeline/TimelineAsset.h"

namespace engine {
class PlayableDirector;
class MenuInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The gameplay scene's cutscene player: plays a timeline of its list by index on the director, and skips the
// one playing (the skip button, Escape or the pad's Start while the button is offered).
class TimelineManager : public engine::Component {
public:
    engine::Ref<engine::PlayableDirector> playableDirector;
    std::vector<engine::TimelineRef> timelineAssets;
    engine::Ref<engine::SceneObject> skipButton;
    engine::Ref<engine::SceneObject> Subtitle;

    void PlayCutScene(int index);
    void skipCurrentCutScene();

    void awake() override;
    void update() override;

    static void describe(engine::TypeBuilder<TimelineManager>& t);

private:
    engine::MenuInput* menu_ = nullptr;
};

}  // namespace game
