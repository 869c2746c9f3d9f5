// Templates copied at run time: any document either makes a copy or is a LoadError that leaves nothing.
#include "FuzzEngine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    engine::Engine& e = fuzz::sharedEngine();
    engine::Template templ{"Fuzzed", "templates/Fuzzed.json", {}};
    try {
        templ.document = engine::parseJson(fuzz::text(data, size), "templates/Fuzzed.json");
    } catch (const std::runtime_error&) {
        return 0;
    }
    // Copied under a switched-off parent: the loader is under test, not the copied components' behaviour.
    static engine::SceneObject& shelf = [&]() -> engine::SceneObject& {
        engine::SceneObject& o = e.instantiateEmpty("Shelf");
        o.setActive(false);
        return o;
    }();
    try {
        engine::SceneObject& copy = engine::SceneLoader(e).instantiate(templ, e.activeScene(), &shelf.transform());
        e.destroyImmediate(copy);
    } catch (const engine::LoadError&) {
    }
    if (shelf.transform().childCount() != 0) __builtin_trap();  // a failed copy left something behind
    return 0;
}
