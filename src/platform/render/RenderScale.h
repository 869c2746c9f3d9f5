#pragma once
// The render scale: the 3D scene is drawn at a fraction of the window's width and height and scaled up, so a
// weak machine shades fewer pixels; the UI is drawn at the window's own size over it.
#include <array>
#include <glm/vec2.hpp>

namespace engine {

// A render-scale choice is a percentage of the window's sides, from `minRenderScale` to 100, or
// `autoRenderScale`: the scale follows the frame time (see RenderScaleController).
inline constexpr int autoRenderScale = 0;
inline constexpr int minRenderScale = 50;
// The fixed choices the options screen offers, smallest first.
inline constexpr std::array<int, 4> offeredRenderScales = {50, 70, 85, 100};

// The scene's target for a window of `window` pixels at `scale` (0 to 1): each side rounded, at least 1.
glm::ivec2 scaledSize(glm::ivec2 window, float scale);

// Picks the render scale from the wall-clock frame times, to keep frames near the budget. It judges the
// median of the last frames (a spike does not count), changes at most once per `minSecondsBetweenChanges`,
// and only when the median stays out of a band around the budget: above `lowerAbove` for
// `secondsOverToLower` it steps down, below `raiseBelow` for `secondsUnderToRaise` it steps up (slower, as a
// step up that does not fit costs frames). Between the two it holds, except that after `probeSeconds`
// within the budget at a lowered scale it tries one step up: with vsync a fast frame still takes the whole budget, so
// the band alone would never climb back. A probe that goes over the band within `probeSeconds` steps back
// down and doubles the wait before the next one, so a load near a step's edge does not pump; only a clearly
// lighter load (a climb from below `raiseBelow`) brings the wait back to `probeSeconds`.
class RenderScaleController {
public:
    static constexpr double budget = 1.0 / 60.0;
    static constexpr double lowerAbove = budget * 1.1;
    static constexpr double raiseBelow = budget * 0.8;
    static constexpr float step = 0.05f;
    // Below two thirds of the window's sides the hero and the street signs smear into blocks; 70 % still
    // reads as the same picture, a little soft.
    static constexpr float floor = 0.7f;
    static constexpr double minSecondsBetweenChanges = 1.0;
    static constexpr double secondsOverToLower = 0.5;
    static constexpr double secondsUnderToRaise = 2.0;
    static constexpr double probeSeconds = 10.0;
    static constexpr double longestProbeWait = 80.0;

    float scale() const { return scale_; }
    // One frame's wall-clock time, in seconds; returns the scale for the next frame.
    float frame(double seconds);

private:
    static constexpr int window = 45;

    double median() const;
    void change(float to, bool probe);

    float scale_ = 1.0f;
    std::array<double, window> recent_{};
    int count_ = 0;  // frames in `recent_` since the last change, up to `window`
    int next_ = 0;
    double sinceChange_ = 0;
    double probeWait_ = probeSeconds;
    double overFor_ = 0, underFor_ = 0, withinBudgetFor_ = 0;  // seconds in a row the median was so
    bool probing_ = false;    // the last change was a probe up, not yet held for `probeSeconds`
};

}  // namespace engine
