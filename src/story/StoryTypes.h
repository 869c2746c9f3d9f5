#pragma once

namespace game {

// Conversations, cutscenes and the subtitle track.
void registerStoryTypes();

}  // namespace game
