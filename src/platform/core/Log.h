#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines are kept so tests can read them; a sink (the program's trace) and the
// echo to standard error are optional.
class Log {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    using Sink = std::function<void(LogLevel, const std::string&)>;

    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }
    void write(LogLevel level, std::string text);

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

    void setSink(Sink sink) { sink_ = std::move(sink); }
    // Lines at or above this level are echoed to standard error.
    void setEchoLevel(LogLevel level) { echo_ = level; }
    void setEcho(bool on) { echoOn_ = on; }

private:
    static constexpr std::size_t maxLines = 10000;
    std::vector<Line> lines_;
    Sink sink_;
    LogLevel echo_ = LogLevel::Warning;
    bool echoOn_ = true;
};

const char* toString(LogLevel level);

}  // namespace engine
