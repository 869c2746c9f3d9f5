/*
 * Constructs a graph node that owns its behaviour; a negative input count gives no inputs.
 */
#include "platform/timeline/Playable.h"

namespace engine {

Playable::Playable(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount)
    : behaviour_(std::move(behaviour)), inputs_(static_cast<std::size_t>(inputCount > 0 ? inputCount : 0)) {}

}  // namespace engine
