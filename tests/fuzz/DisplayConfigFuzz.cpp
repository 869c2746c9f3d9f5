// The desktop configuration file: any contents give a configuration (the defaults where they are bad).
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/DesktopConfig.h"
#include "FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const std::string file = "/tmp/skyline-fuzz-config-" + std::to_string(getpid()) + ".json";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    std::ostringstream err;
    app::loadDesktopConfig(file, err);
    return 0;
}
