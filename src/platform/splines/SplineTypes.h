#pragma once

namespace engine {

// Registers the spline path, its follower and the follower's markers by name.
void registerSplineTypes();

}  // namespace engine
