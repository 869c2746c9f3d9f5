#include "platform/core/FrameTimeLog.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace engine {

void FrameTimeLog::add(const FrameTimes& times, double whole) { frames_.push_back({times, whole}); }

nlohmann::json FrameTimeLog::summary() const {
    nlohmann::json phases = nlohmann::json::object();
    auto sumUp = [&](const char* name, auto pick) {
        std::vector<double> ms;
        ms.reserve(frames_.size());
        for (const Frame& f : frames_) ms.push_back(pick(f) * 1000.0);
        std::sort(ms.begin(), ms.end());
        auto at = [&](double fraction) {
            return ms[std::min(ms.size() - 1, static_cast<std::size_t>(std::ceil(fraction * ms.size())) - 1)];
        };
        double total = 0;
        for (double m : ms) total += m;
        phases[name] = ms.empty() ? nlohmann::json::object()
                                  : nlohmann::json{{"median", at(0.5)}, {"p99", at(0.99)}, {"worst", ms.back()},
                                                   {"mean", total / ms.size()}};
    };
    sumUp("update", [](const Frame& f) { return f.engine.update; });
    sumUp("physics", [](const Frame& f) { return f.engine.physics; });
    sumUp("animation", [](const Frame& f) { return f.engine.animation; });
    sumUp("render", [](const Frame& f) { return f.engine.render; });
    sumUp("frame", [](const Frame& f) { return f.whole; });
    return {{"frames", frames_.size()}, {"unit", "ms"}, {"phases", phases}};
}

void FrameTimeLog::write(const std::filesystem::path& file) const {
    std::ofstream out(file);
    out << summary().dump(2) << "\n";
    out.close();
    if (!out) throw std::runtime_error(file.string() + ": cannot write the frame-time report");
}

}  // namespace engine
