// The controls object: whatever it says, what is read back from saving the result reads the same again,
// without a single complaint.
#include "FuzzEngine.h"
#include "app/Controls.h"
#include "platform/data/Assets.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    nlohmann::json controls;
    try {
        controls = engine::parseJson(fuzz::text(data, size), "controls");
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (!controls.is_object()) return 0;
    app::ControlsConfig read;
    app::readControls(controls, read, [](const std::string&, const std::string&) {});
    app::ControlsConfig again;
    app::readControls(app::controlsToJson(read), again, [](const std::string&, const std::string&) { __builtin_trap(); });
    if (!(again == read)) __builtin_trap();
    return 0;
}
