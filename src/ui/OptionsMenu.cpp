/*
 * Connects the options panel's controls to the stored player choices, in both directions. Refresh
 * copies the choices into the controls each time the panel is enabled, and Apply writes the
 * controls back in one change; both end in showLabels, which reads the stored choices and not the
 * sliders. The sliders for resolution, shadows and render scale hold step numbers, so each needs
 * the same mapping both ways. `sizes_` is what ties the two together for the resolution: Refresh
 * builds it and Apply looks the slider's step up in it. Without the preferences system these do
 * nothing.
 */
#include "ui/OptionsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Preferences.h"
#include "platform/ui/SubtitleSettings.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

namespace {

// Kept in ascending order, by width and then height, because a slider step is an index into this
// list and moving right should mean larger.
const std::vector<std::pair<int, int>> offeredSizes = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

// The shadow slider's steps, from none up.
const char* shadowName(ShadowQuality q) {
    switch (q) {
        case ShadowQuality::Off: return "Off";
        case ShadowQuality::Low: return "Low";
        case ShadowQuality::High: return "High";
    }
    return "";
}

// The render-scale slider's steps: the fixed scales from the smallest, then Auto. A scale set elsewhere
// (the command line, the configuration file) shows on the nearest step at or above it.
int renderScaleStep(int scale) {
    // Auto has no place in the list, so it takes the step just past the last fixed scale.
    if (scale == autoRenderScale) return static_cast<int>(offeredRenderScales.size());
    // The search needs the offered scales in ascending order. If they were 50, 75 and 100, a scale
    // of 60 would give step 1, and 120, past the end, would be held to the last one, step 2.
    const auto at = std::lower_bound(offeredRenderScales.begin(), offeredRenderScales.end(), scale);
    return static_cast<int>(std::min<std::ptrdiff_t>(at - offeredRenderScales.begin(), offeredRenderScales.size() - 1));
}

// The inverse of renderScaleStep for the offered scales and Auto: a step at or past the list's
// size means Auto, and a negative one is raised to the first scale.
int renderScaleAtStep(int step) {
    return step >= static_cast<int>(offeredRenderScales.size()) ? autoRenderScale
                                                                 : offeredRenderScales[static_cast<std::size_t>(std::max(0, step))];
}

}  // namespace

void OptionsMenu::awake() { preferences_ = engine().system<Preferences>(); }

// Read again at each opening, so choices changed elsewhere in the meantime show up.
void OptionsMenu::onEnable() { Refresh(); }

void OptionsMenu::Refresh() {
    if (!preferences_) return;
    const PlayerChoices& c = preferences_->choices();
    // Starts from the offered sizes each time, so a size added for an earlier choice doesn't pile
    // up in the list.
    sizes_ = offeredSizes;
    const std::pair<int, int> current{c.width, c.height};
    // A current size that isn't offered gets a step of its own, so the slider can stand on it and
    // Apply doesn't replace it. For example, 1366 x 768 sorts in after 1280 x 720 and becomes step
    // 1 of five.
    if (std::find(sizes_.begin(), sizes_.end(), current) == sizes_.end()) {
        sizes_.push_back(current);
        std::sort(sizes_.begin(), sizes_.end());
    }
    if (Slider* s = resolution.get()) {
        s->wholeNumbers = true;
        s->minValue = 0;
        s->maxValue = static_cast<float>(sizes_.size() - 1);
        // Set without notifying, here and below, because this is not a choice by the player: a
        // listener that ran Apply now would read controls that are not filled in yet. The range is
        // set first, so the value is placed within the new limits.
        s->setValueWithoutNotify(static_cast<float>(std::find(sizes_.begin(), sizes_.end(), current) - sizes_.begin()));
    }
    if (Slider* s = shadows.get()) {
        s->wholeNumbers = true;
        // The slider's value is the enum's own number, so the qualities must stay numbered in
        // order from Off to High.
        s->minValue = static_cast<float>(ShadowQuality::Off);
        s->maxValue = static_cast<float>(ShadowQuality::High);
        s->setValueWithoutNotify(static_cast<float>(c.shadows));
    }
    if (Slider* s = renderScale.get()) {
        s->wholeNumbers = true;
        s->minValue = 0;
        s->maxValue = static_cast<float>(offeredRenderScales.size());
        s->setValueWithoutNotify(static_cast<float>(renderScaleStep(c.renderScale)));
    }
    for (auto [toggle, on] : {std::pair{fullscreen.get(), c.fullscreen}, std::pair{vsync.get(), c.vsync},
                              std::pair{frameRate.get(), c.showFrameRate}, std::pair{screenShake.get(), c.screenShake},
                              std::pair{subtitles.get(), c.subtitles}, std::pair{invertX.get(), c.invertX},
                              std::pair{invertY.get(), c.invertY}})
        if (toggle) toggle->setIsOnWithoutNotify(on);
    if (Slider* s = cameraSensitivity.get()) s->setValueWithoutNotify(c.cameraSensitivity);
    // The button is offered only where there is a controls menu for OpenControls to open.
    if (controlsButton) controlsButton->setActive(preferences_->hasControlsMenu());
    showLabels();
}

// Reads every control that is set, not just the one that moved, so any of them can be bound to
// this same method. A control that is unset leaves its choice as it was. The camera sensitivity is
// rounded, so a slider at 1.27 stores 1.3, the same single decimal the label shows.
void OptionsMenu::Apply() {
    if (!preferences_) return;
    preferences_->change([&](PlayerChoices& c) {
        if (const Slider* s = resolution.get(); s && !sizes_.empty()) {
            // The index is held within the list that Refresh built last, so the step means the
            // size the slider was showing.
            const auto index = std::clamp<std::size_t>(static_cast<std::size_t>(s->value()), 0, sizes_.size() - 1);
            std::tie(c.width, c.height) = sizes_[index];
        }
        if (const Slider* s = shadows.get())
            c.shadows = static_cast<ShadowQuality>(std::clamp(static_cast<int>(std::lround(s->value())),
                                                              static_cast<int>(ShadowQuality::Off),
                                                              static_cast<int>(ShadowQuality::High)));
        // Only a moved slider changes the scale: a value between the steps, set elsewhere, stays as it is.
        if (const Slider* s = renderScale.get(); s && static_cast<int>(std::lround(s->value())) != renderScaleStep(c.renderScale))
            c.renderScale = renderScaleAtStep(static_cast<int>(std::lround(s->value())));
        // Each toggle is paired with a pointer to its choice, so the loop writes straight into the
        // choices being changed.
        for (auto [toggle, choice] : {std::pair{fullscreen.get(), &c.fullscreen}, std::pair{vsync.get(), &c.vsync},
                                      std::pair{frameRate.get(), &c.showFrameRate},
                                      std::pair{screenShake.get(), &c.screenShake},
                                      std::pair{subtitles.get(), &c.subtitles}, std::pair{invertX.get(), &c.invertX},
                                      std::pair{invertY.get(), &c.invertY}})
            if (toggle) *choice = toggle->isOn();
        // Tenths, as the controls menu steps them.
        if (const Slider* s = cameraSensitivity.get()) c.cameraSensitivity = std::round(s->value() * 10) / 10;
    });
    // The next cutscene reads it.
    if (auto* shown = engine().system<SubtitleSettings>()) shown->enabled = preferences_->choices().subtitles;
    // Runs after the change, so the labels show the values as stored, with their clamping and
    // rounding.
    showLabels();
}

void OptionsMenu::showLabels() {
    if (!preferences_) return;
    const PlayerChoices& c = preferences_->choices();
    if (Text* label = resolutionLabel.get()) label->text = std::to_string(c.width) + " x " + std::to_string(c.height);
    if (Text* label = shadowsLabel.get()) label->text = shadowName(c.shadows);
    if (Text* label = renderScaleLabel.get())
        label->text = c.renderScale == autoRenderScale ? "Auto" : std::to_string(c.renderScale) + " %";
    if (Text* label = cameraSensitivityLabel.get()) {
        // Room for a short number with one decimal; snprintf cuts off anything longer instead of
        // writing past the end.
        char value[16];
        std::snprintf(value, sizeof value, "%.1f", c.cameraSensitivity);
        label->text = value;
    }
}

void OptionsMenu::OpenControls() {
    if (preferences_) preferences_->openControlsMenu();
}

// Nothing is saved or undone here, since Apply has already stored what it read.
void OptionsMenu::Close() { object().setActive(false); }

void OptionsMenu::describe(TypeBuilder<OptionsMenu>& t) {
    t.field("resolution", &OptionsMenu::resolution).field("resolutionLabel", &OptionsMenu::resolutionLabel)
        .field("fullscreen", &OptionsMenu::fullscreen).field("vsync", &OptionsMenu::vsync)
        .field("frameRate", &OptionsMenu::frameRate).field("shadows", &OptionsMenu::shadows)
        .field("shadowsLabel", &OptionsMenu::shadowsLabel).field("renderScale", &OptionsMenu::renderScale)
        .field("renderScaleLabel", &OptionsMenu::renderScaleLabel).field("screenShake", &OptionsMenu::screenShake)
        .field("subtitles", &OptionsMenu::subtitles)
        .field("cameraSensitivity", &OptionsMenu::cameraSensitivity)
        .field("cameraSensitivityLabel", &OptionsMenu::cameraSensitivityLabel)
        .field("invertX", &OptionsMenu::invertX).field("invertY", &OptionsMenu::invertY)
        .field("controlsButton", &OptionsMenu::controlsButton);
    t.op("Refresh", &OptionsMenu::Refresh).op("Apply", &OptionsMenu::Apply).op("OpenControls", &OptionsMenu::OpenControls)
        .op("Close", &OptionsMenu::Close);
}

}  // namespace game
