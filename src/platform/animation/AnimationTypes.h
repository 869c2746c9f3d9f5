#pragma once

namespace engine {

// Registers the Animator, the HumanBone and AvatarIKGoal enums and the loaders of clips, avatars and
// animator controllers.
void registerAnimationTypes();

}  // namespace engine
