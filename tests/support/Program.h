#pragma once
// Runs the built program as a user would and reads what it leaves behind.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace test {

struct ProgramResult {
    int status;
    std::string err;
};

// `args` is passed through the shell: quote what needs it. With `configHome` the program keeps its desktop
// configuration there instead of the user's.
inline ProgramResult runProgram(const std::string& args, const std::filesystem::path& configHome = {}) {
    const std::string env = configHome.empty() ? "" : "XDG_CONFIG_HOME='" + configHome.string() + "' ";
    const std::string cmd = env + SKYLINE_BINARY + " " + args + " 2>&1 1>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string err;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) err.append(buf.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

inline std::vector<nlohmann::json> readTrace(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace test
