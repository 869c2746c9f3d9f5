#include "platform/core/FrameTimeLog.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace engine {

void FrameTimeLog::add(const FrameTimes& times, double whole, std::optional<float> renderScale) {
    frames_.push_back({times, whole, renderScale});
}

namespace {

// Median, 99th percentile, worst (with its frame number, from 1) and mean of `seconds` in ms, frames numbered
// from `firstFrame`.
nlohmann::json sumUp(const std::vector<double>& seconds, std::size_t firstFrame) {
    if (seconds.empty()) return nlohmann::json::object();
    std::vector<double> ms;
    ms.reserve(seconds.size());
    for (double s : seconds) ms.push_back(s * 1000.0);
    const std::size_t worst = static_cast<std::size_t>(std::max_element(ms.begin(), ms.end()) - ms.begin());
    double total = 0;
    for (double m : ms) total += m;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double fraction) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(std::ceil(fraction * ms.size())) - 1)];
    };
    return {{"median", at(0.5)}, {"p99", at(0.99)}, {"worst", ms.back()}, {"worstFrame", firstFrame + worst},
            {"mean", total / ms.size()}};
}

// Median, lowest and highest of the scales, in whole per cents; empty when none was given.
nlohmann::json scales(const std::vector<int>& percents) {
    if (percents.empty()) return nlohmann::json::object();
    std::vector<int> sorted = percents;
    std::sort(sorted.begin(), sorted.end());
    return {{"median", sorted[(sorted.size() - 1) / 2]}, {"min", sorted.front()}, {"max", sorted.back()}, {"unit", "%"}};
}

}  // namespace

nlohmann::json FrameTimeLog::summary() const {
    auto pick = [&](auto part, std::size_t from) {
        std::vector<double> seconds;
        seconds.reserve(frames_.size());
        for (std::size_t i = from; i < frames_.size(); ++i) seconds.push_back(part(frames_[i]));
        return seconds;
    };
    const auto whole = [](const Frame& f) { return f.whole; };
    nlohmann::json phases = nlohmann::json::object();
    phases["update"] = sumUp(pick([](const Frame& f) { return f.engine.update; }, 0), 1);
    phases["physics"] = sumUp(pick([](const Frame& f) { return f.engine.physics; }, 0), 1);
    phases["animation"] = sumUp(pick([](const Frame& f) { return f.engine.animation; }, 0), 1);
    phases["render"] = sumUp(pick([](const Frame& f) { return f.engine.render; }, 0), 1);
    phases["frame"] = sumUp(pick(whole, 0), 1);
    // The rest of the whole frame: handing it to the display, which with the software renderer is mostly
    // waiting for its threads to finish the frame's pixels.
    phases["present"] = sumUp(pick([](const Frame& f) { return std::max(0.0, f.whole - f.engine.frame); }, 0), 1);
    // The first frame starts every component of the scene loaded before it: a loading time more than a
    // frame's, so the whole frame is summed up without it too.
    nlohmann::json report = {{"frames", frames_.size()}, {"unit", "ms"}, {"phases", phases},
                             {"frameAfterFirst", sumUp(pick(whole, 1), 2)}};
    std::vector<int> percents;
    for (const Frame& f : frames_)
        if (f.renderScale) percents.push_back(static_cast<int>(std::lround(*f.renderScale * 100.0f)));
    if (!percents.empty()) report["renderScale"] = scales(percents);
    return report;
}

void FrameTimeLog::write(const std::filesystem::path& file) const {
    std::ofstream out(file);
    out << summary().dump(2) << "\n";
    out.close();
    if (!out) throw std::runtime_error(file.string() + ": cannot write the frame-time report");
}

}  // namespace engine
