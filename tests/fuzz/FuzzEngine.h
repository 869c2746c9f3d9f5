#pragma once
// The engine every fuzz target shares: the shipped project and assets with every game type registered, made
// once per process and quiet.
#include <string_view>

#include "GameTypes.h"
#include "platform/core/Engine.h"

namespace fuzz {

inline engine::Engine& sharedEngine() {
    static engine::Engine* e = [] {
        game::registerTypes();
        auto* made = new engine::Engine(engine::ProjectSettings::load(SKYLINE_ASSET_DIR "/project.json"), SKYLINE_ASSET_DIR);
        made->log().setEcho(false);
        return made;
    }();
    return *e;
}

inline std::string_view text(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
