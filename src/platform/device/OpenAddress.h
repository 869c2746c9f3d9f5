#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whether `address` may be handed to the desktop's opener: an http or https address with a host, at most
// 2048 characters, made only of the characters an address may hold (percent signs followed by two
// hexadecimal digits), so no space, control character or other scheme gets through.
bool isOpenableAddress(std::string_view address);

// Starts argv[0] (looked up on PATH) with these arguments, without a shell, and reaps it when it exits.
// False when it could not be started.
bool spawnDetached(const std::vector<std::string>& argv);

}  // namespace engine
