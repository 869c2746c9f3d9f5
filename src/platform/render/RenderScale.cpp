#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::ivec2 scaledSize(glm::ivec2 window, float scale) {
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(window.x) * scale))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(window.y) * scale)))};
}

float RenderScaleController::frame(double seconds) {
    recent_[static_cast<std::size_t>(next_)] = seconds;
    next_ = (next_ + 1) % window;
    count_ = std::min(count_ + 1, window);
    sinceChange_ += seconds;
    if (count_ < window) return scale_;

    // How long the typical frame has stayed over the band, under it, and within the budget.
    const double typical = median();
    overFor_ = typical > lowerAbove ? overFor_ + seconds : 0;
    underFor_ = typical < raiseBelow ? underFor_ + seconds : 0;
    withinBudgetFor_ = typical <= budget * 1.02 ? withinBudgetFor_ + seconds : 0;
    if (probing_ && sinceChange_ >= probeSeconds) probing_ = false;  // the probe held
    if (sinceChange_ < minSecondsBetweenChanges) return scale_;

    if (overFor_ >= secondsOverToLower && scale_ > floor) {
        // A probe that does not hold was one step too many for this load: the next one waits longer.
        if (probing_) probeWait_ = std::min(probeWait_ * 2, longestProbeWait);
        change(std::max(floor, scale_ - step), false);
    } else if (underFor_ >= secondsUnderToRaise && scale_ < 1.0f) {
        probeWait_ = probeSeconds;  // a clearly lighter load: the probing starts afresh
        change(std::min(1.0f, scale_ + step), false);
    } else if (withinBudgetFor_ >= probeWait_ && scale_ < 1.0f && !probing_) {
        change(std::min(1.0f, scale_ + step), true);
    }
    return scale_;
}

double RenderScaleController::median() const {
    std::array<double, window> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + window / 2, sorted.end());
    return sorted[window / 2];
}

void RenderScaleController::change(float to, bool probe) {
    // Whole per cents, so repeated steps do not drift.
    scale_ = std::round(to * 100.0f) / 100.0f;
    count_ = 0;
    sinceChange_ = 0;
    overFor_ = underFor_ = withinBudgetFor_ = 0;
    probing_ = probe;
}

}  // namespace engine
