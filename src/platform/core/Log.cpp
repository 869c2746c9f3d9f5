/*
 * Echoes a message to standard error if its level is high enough, hands it to the sink, then
 * stores it for later searches.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string text) {
    if (echoOn_ && level >= echo_) std::fprintf(stderr, "[%s] %s\n", toString(level), text.c_str());
    // The sink must get the text before the push below moves it away.
    if (sink_) sink_(level, text);
    // Keep the newest lines: a long run must not grow the log without bound.
    if (lines_.size() >= maxLines) lines_.erase(lines_.begin(), lines_.begin() + maxLines / 2);
    // With 10000 lines stored, the oldest 5000 have just gone, so this push leaves 5001.
    lines_.push_back({level, std::move(text)});
}

bool Log::contains(std::string_view text) const { return count(text) > 0; }

std::size_t Log::count(std::string_view text) const {
    return std::count_if(lines_.begin(), lines_.end(),
                         [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

}  // namespace engine
