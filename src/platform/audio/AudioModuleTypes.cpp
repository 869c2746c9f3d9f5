/*
 * Registers the audio components by name and builds clips from their entries in the JSON list,
 * throwing an error that names the clip when an entry is missing or malformed.
 */
#include "platform/audio/AudioModuleTypes.h"

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

namespace {

std::shared_ptr<AudioClip> loadClip(const std::string& name, Assets& assets) {
    const nlohmann::json clips = assets.readJson("audio/clips.json");
    const auto it = clips.find(name);
    if (it == clips.end()) throw std::runtime_error("no clip '" + name + "' in audio/clips.json");
    const auto length = it->find("length");
    // The tests run from left to right, so the value is read only when it is a number. It is
    // checked as the float the clip stores: 1e-50 becomes 0 there and is refused.
    if (length == it->end() || !length->is_number() || !std::isfinite(length->get<float>()) || length->get<float>() <= 0)
        throw std::runtime_error("clip '" + name + "' in audio/clips.json needs a length in seconds above 0");
    // Only its being an object is checked; an unknown wave passes here and throws when the samples
    // are made.
    const auto synthesis = it->find("synthesis");
    if (synthesis == it->end() || !synthesis->is_object())
        throw std::runtime_error("clip '" + name + "' in audio/clips.json needs a synthesis description");
    return std::make_shared<AudioClip>(AudioClip{name, length->get<float>(), *synthesis});
}

}  // namespace

void registerAudioModuleTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
    Assets::addLoader<AudioClip>(loadClip);
}

}  // namespace engine
