#pragma once

namespace game {

// Registers the audio components and the GamePlayMusic enumeration.
void registerAudioTypes();

}  // namespace game
