#pragma once
#include <cstdint>
#include <string>

namespace engine {

class Engine;

// A hash of where a run has got to: the frame count, the random source, and every object of the live
// scenes in hierarchy order with its name, active flag and local pose, and its components' enabled flags and
// registered fields (health, counters, goal indices...). Two runs that went the same way hash the same.
std::uint64_t stateHash(Engine& engine);
// The hash as 16 hex digits.
std::string stateHashText(Engine& engine);

}  // namespace engine
