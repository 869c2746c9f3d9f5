// Recordings given to --replay: any file is either a recording or an error naming its line.
#include <unistd.h>

#include <fstream>

#include "FuzzEngine.h"
#include "platform/input/InputFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const std::string file = "/tmp/skyline-fuzz-recording-" + std::to_string(getpid()) + ".jsonl";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    try {
        engine::readInputRecording(file);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
