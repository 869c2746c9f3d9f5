// The --input-script value: any text is either a script or an error message, never a crash.
#include <sstream>

#include "FuzzEngine.h"
#include "app/App.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::ostringstream out, err;
    const app::ParseResult r = app::parseArguments({"--input-script", std::string(fuzz::text(data, size))}, out, err);
    if (!r.options && err.str().empty()) __builtin_trap();  // refused without saying why
    return 0;
}
