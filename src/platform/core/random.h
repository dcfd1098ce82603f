#pragma once

#include <cstdint>

namespace platform {

// A small, fast pseudo-random generator (xoshiro128**), the same on every machine, so a seeded
// run repeats exactly.
class Random {
  public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform in [0, bound); 0 when bound <= 0.
    int Below(int bound);
    // Uniform in [min, max); min when max <= min.
    int Range(int min, int max) { return min + Below(max - min); }
    // Uniform in [0, 1], both ends possible.
    float Value01();

  private:
    uint32_t s_[4];
};

}  // namespace platform
