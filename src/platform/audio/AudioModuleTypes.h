#pragma once

namespace engine {

// Registers the audio components and the loader of clips (assets/audio/clips.json).
void registerAudioModuleTypes();

}  // namespace engine
