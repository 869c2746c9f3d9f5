#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

struct Time;

// Writes one JSON line per event: {"frame", "time", "kind", ...details}.
class Trace {
public:
    explicit Trace(const std::filesystem::path& file);
    void record(const Time& time, std::string_view kind, nlohmann::json details);

private:
    std::ofstream out_;
};

}  // namespace engine
