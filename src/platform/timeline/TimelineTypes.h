#pragma once

namespace engine {

// The director, the signal receiver, the timeline asset loader and the engine's track kinds.
void registerTimelineTypes();

}  // namespace engine
