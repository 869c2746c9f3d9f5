#pragma once

namespace game {

// Index of a music loop in AudioController::AudioClips.
enum class GamePlayMusic { All_ok = 0, second = 1, fireball = 2, heroic = 3 };

}  // namespace game
