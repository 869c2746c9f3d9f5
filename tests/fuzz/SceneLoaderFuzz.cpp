// Scene files: any text either builds a scene or is a LoadError; nothing crashes or leaks.
#include "FuzzEngine.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    engine::Engine& e = fuzz::sharedEngine();
    nlohmann::json document;
    try {
        document = engine::parseJson(fuzz::text(data, size), "fuzzed.json");
    } catch (const std::runtime_error&) {
        return 0;
    }
    engine::Scene scene(e, "Fuzzed");
    try {
        engine::SceneLoader(e).buildScene(document, "fuzzed.json", scene);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
