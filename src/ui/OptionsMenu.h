#pragma once
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Preferences;
class Slider;
class Text;
class Toggle;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The options screen's desktop side: the window's size, fullscreen, vsync and frame-rate counter, the
// shadows, the render scale and the camera's shake, subtitles, and how the camera turns, read from and
// written to the player's preferences (the program applies and saves every change at once). The audio rows
// on the same screen belong to its AudioSetting. `resolution` is a slider of whole steps over the offered
// sizes, named on `resolutionLabel`; `shadows` steps Off, Low, High, named on `shadowsLabel`; `renderScale`
// steps 50 %, 70 %, 85 %, 100 %, Auto, named on `renderScaleLabel`; `controlsButton` opens the window's
// controls menu and is hidden where there is none.
class OptionsMenu : public engine::Component {
public:
    engine::Ref<engine::Slider> resolution;
    engine::Ref<engine::Text> resolutionLabel;
    engine::Ref<engine::Toggle> fullscreen;
    engine::Ref<engine::Toggle> vsync;
    engine::Ref<engine::Toggle> frameRate;
    engine::Ref<engine::Slider> shadows;
    engine::Ref<engine::Text> shadowsLabel;
    engine::Ref<engine::Slider> renderScale;
    engine::Ref<engine::Text> renderScaleLabel;
    engine::Ref<engine::Toggle> screenShake;
    engine::Ref<engine::Toggle> subtitles;
    engine::Ref<engine::Slider> cameraSensitivity;
    engine::Ref<engine::Text> cameraSensitivityLabel;
    engine::Ref<engine::Toggle> invertX;
    engine::Ref<engine::Toggle> invertY;
    engine::Ref<engine::SceneObject> controlsButton;

    void awake() override;
    void onEnable() override;

    // Sets every control from the preferences, without running their change hooks.
    void Refresh();
    // Writes what the controls show into the preferences; bound to each control's change hook.
    void Apply();
    void OpenControls();
    void Close();

    static void describe(engine::TypeBuilder<OptionsMenu>& t);

private:
    void showLabels();

    engine::Preferences* preferences_ = nullptr;
    std::vector<std::pair<int, int>> sizes_;
};

}  // namespace game
