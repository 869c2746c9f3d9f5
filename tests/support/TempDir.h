#pragma once
// A fresh folder under the system's temporary one, removed with everything in it: the tests' and the benchmarks'
// throw-away data directories and asset folders.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace test {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("skyline-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

}  // namespace test
