#pragma once
// Seeded random source. Every game instance owns one; tests reseed it for repeatable runs.
#include <cstdint>

namespace engine
{

class Random
{
public:
    explicit Random(uint64_t seed = 0x5eed);

    void Seed(uint64_t seed);
    uint64_t NextU64();

    // Whole numbers in [a, b): b itself is never drawn; an upper bound not above a gives a.
    int Range(int a, int b);
    // Real numbers in [a, b], both ends included.
    float Range(float a, float b);
    // Real number in [0, 1].
    float Value();

private:
    uint64_t state_[4];
};

} // namespace engine
