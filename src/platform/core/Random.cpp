/*
 * Draws uniform numbers from the one generator; an empty range returns min without drawing, so the
 * sequence does not advance.
 */
#include "platform/core/Random.h"

namespace engine {

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // This distribution includes both ends, hence the - 1.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(gen_);
}

}  // namespace engine
