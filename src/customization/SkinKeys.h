#pragma once
#include <string>

namespace game {

// The stored settings of the skins: "sk_<i>" is 1 once skin i is unlocked, "sk_c" the selected skin.
inline std::string skinKey(int index) { return "sk_" + std::to_string(index); }
inline constexpr const char* selectedSkinKey = "sk_c";

}  // namespace game
