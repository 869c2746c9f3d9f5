#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class CanvasGroup;
class SceneObject;
class TouchInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Shows the on-screen controls only to a player who uses them: while the last input came from a touch (or the
// mouse's left button on the controls) the `panels` are drawn; after a key, a mouse look or a pad they turn
// invisible and the `keyHints` appear instead. Invisible panels still take a touch, so touching the screen
// brings them back. The hints sit where the dialogue panel and the subtitles show, so they also hide while any
// of `hintsHiddenBy` is on (those two); and they name keys that do nothing while the controls are taken away
// (a cutscene, a conversation, a camera shot, the bomb's screen turn off the canvas group on this object), so
// they hide then too.
class TouchControlsDisplay : public engine::Component {
public:
    std::vector<engine::Ref<engine::CanvasGroup>> panels;
    engine::Ref<engine::SceneObject> keyHints;
    std::vector<engine::Ref<engine::SceneObject>> hintsHiddenBy;

    bool touchShown() const { return touchShown_; }

    void awake() override;
    void start() override;
    void update() override;
    static void describe(engine::TypeBuilder<TouchControlsDisplay>& t);

private:
    void show(bool touch);
    bool hintsCovered() const;

    engine::TouchInput* input_ = nullptr;
    engine::Ref<engine::CanvasGroup> controls_;
    bool touchShown_ = false;
    bool hintsCovered_ = false;
};

}  // namespace game
