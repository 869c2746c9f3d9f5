#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

// Collects every frame's wall-clock times and sums them up: per phase (the engine's, and presenting: the whole
// frame less the engine's step) and for the whole frame, the median, the 99th percentile, the worst (and which
// frame it was) and the mean, in milliseconds; the whole frame also without the first frame, which starts the
// loaded scene. When the frames were drawn, also the render scale they were drawn at (median, lowest and
// highest, in per cent), so a figure always says at what scale it was measured.
class FrameTimeLog {
public:
    FrameTimeLog() { frames_.reserve(1 << 16); }
    // `whole` is the frame as the player sees it (the engine's step plus presenting it); `renderScale` (0 to 1)
    // the scale its 3D view was drawn at, none when nothing is drawn.
    void add(const FrameTimes& times, double whole, std::optional<float> renderScale = std::nullopt);
    std::size_t size() const { return frames_.size(); }
    nlohmann::json summary() const;
    // Writes the summary as JSON; throws std::runtime_error naming the file when it cannot.
    void write(const std::filesystem::path& file) const;

private:
    struct Frame {
        FrameTimes engine;
        double whole;
        std::optional<float> renderScale;
    };
    std::vector<Frame> frames_;
};

}  // namespace engine
