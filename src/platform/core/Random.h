#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The engine's seedable random source; one seed makes a whole run repeatable.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // Integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    // Float in [min, max].
    float range(float min, float max);
    // Float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    // The next raw number the source would give, without taking it: a fingerprint of its state.
    std::uint32_t peek() const {
        std::mt19937 copy = gen_;
        return copy();
    }

private:
    std::mt19937 gen_;
};

}  // namespace engine
