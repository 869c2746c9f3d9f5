#pragma once
// Running the real program from the display tests.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace test {

struct ProgramRun {
    int status;
    std::string err;
};

// Runs the program with its configuration folder in `config`, capturing standard error.
inline ProgramRun runProgram(const std::filesystem::path& config, const std::string& args) {
    const std::string cmd = "XDG_CONFIG_HOME='" + config.string() + "' " + SKYLINE_BINARY + " " + args + " 2>&1 1>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string err;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) err.append(buf.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

}  // namespace test
