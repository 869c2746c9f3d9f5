#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Whether the in-game ad network has ads: ready (every ad loads and shows), none (nothing ever loads) or
// failing (ads look ready, but every show and banner load fails).
enum class AdMode { Ready, None, Failing };

// "ready", "none" or "failing"; empty for anything else.
std::optional<AdMode> parseAdMode(std::string_view text);

}  // namespace engine
