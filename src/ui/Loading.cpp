/*
 * Drives a loading screen by the position of its children: one function shows it and resets the
 * slider, a routine then follows the load frame by frame, and a failed load is turned into a short
 * message.
 */
#include "ui/Loading.h"

#include "platform/core/SceneManager.h"
#include "platform/ui/Ui.h"
#include "ui/UIManager.h"

namespace game {

using namespace engine;

namespace {

template <class T>
T* onChild(const Ref<SceneObject>& parent, int index) {
    // Null when the parent is unset or has too few children, so callers must check the result.
    if (!parent || parent->transform().childCount() <= index) return nullptr;
    return parent->transform().child(index)->object().getComponent<T>();
}

}  // namespace

bool showLoadingScreen(const Ref<SceneObject>& screen) {
    if (!screen) return false;
    screen->setActive(true);
    Slider* slider = onChild<Slider>(screen, 1);
    if (!slider) return false;
    slider->setValue(0);
    return true;
}

std::string loadFailureText(const AsyncLoad& load, const std::string& scene) {
    constexpr std::size_t longest = 160;
    const std::string& error = load.error();
    // The first line of a longer error is skipped and only the second is kept: "A\nB\nC" gives
    // "B", while a one-line error is used whole.
    const std::size_t lineBreak = error.find('\n');
    std::string reason = lineBreak == std::string::npos ? error : error.substr(lineBreak + 1);
    reason = reason.substr(0, reason.find('\n'));
    if (reason.size() > longest) reason = reason.substr(0, longest) + "...";
    return "Could not load " + scene + ".\n" + reason;
}

Routine followLoad(Ref<SceneObject> screen, std::shared_ptr<AsyncLoad> load, std::string scene, Ref<Text> error) {
    const Ref<Slider> slider = onChild<Slider>(screen, 1);
    const Ref<Text> label = onChild<Text>(screen, 2);
    while (!load->isDone()) {
        if (!slider || !label) co_return;
        slider->setValue(loadingSliderValue(load->progress()));
        label->text = loadingLabel(load->progress());
        co_await NextFrame{};
    }
    // The screen comes down before the message goes up, so it can't cover the reason.
    if (screen) screen->setActive(false);
    if (load->failed() && error) {
        error->text = loadFailureText(*load, scene);
        error->object().setActive(true);
    }
}

}  // namespace game
