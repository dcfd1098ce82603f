/*
 * Produces a repeatable stream of numbers. Seed stretches one 64-bit value into four state words,
 * and each NextU32 returns a mix of the state and advances it; the bounded and fractional forms
 * draw from that. Below may draw more than once, so two runs agree only with the same calls in the
 * same order.
 */
#include "platform/core/random.h"

namespace platform {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
    for (int i = 0; i < 4; i += 2) {
        // SplitMix advances seed through its reference, so the two passes give different words.
        const uint64_t v = SplitMix(seed);
        s_[i] = static_cast<uint32_t>(v);
        s_[i + 1] = static_cast<uint32_t>(v >> 32);
    }
}

uint32_t Random::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Below(int bound) {
    if (bound <= 0) {
        return 0;
    }
    // Lemire's multiply-and-reject: unbiased for every bound.
    const auto range = static_cast<uint32_t>(bound);
    uint64_t m = uint64_t{NextU32()} * range;
    auto low = static_cast<uint32_t>(m);
    if (low < range) {
        // This is 2^32 modulo range. For 6 it is 4, so draws whose low is 0 to 3 are repeated.
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = uint64_t{NextU32()} * range;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(m >> 32);
}

float Random::Value01() {
    // 2^24 + 1 equally likely steps from 0 to 1, both ends included; each is exact as a float.
    constexpr int kSteps = (1 << 24) + 1;
    return static_cast<float>(Below(kSteps)) / static_cast<float>(kSteps - 1);
}

}  // namespace platform
