/*
 * Blends a row of pixels over another in up to three passes, from widest to narrowest: eight at a
 * time with AVX2, four with SSE2, then one by one. Each wide pass returns how many pixels it
 * handled and the next starts there, so a row of any length is covered once. All of them use the
 * same truncating arithmetic and treat alpha 0 and 255 apart, so a pixel's result doesn't depend
 * on which pass reached it. A change to the formula in one must be made in the others.
 */
#include "platform/render/blend.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

// The two early returns are needed for exact results: the formula would turn an opaque 255 into
// 255 × 255 >> 8 = 254, and darken what lies under a clear pixel likewise.
Uint32 BlendPixel(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) {
        return d;
    }
    if (a == 255) {
        return s;
    }
    const Uint32 keep = 255 - a;
    auto channel = [&](int shift, Uint32 weight) {
        // Source 200 at alpha 128 over 100 gives (200 × 128 >> 8) + (100 × 127 >> 8) = 100 + 49 =
        // 149. The two weights add up to 255, so a colour's sum stays below 256 and can't spill
        // into the next channel.
        return ((((s >> shift) & 0xff) * weight >> 8) + (((d >> shift) & 0xff) * keep >> 8))
               << shift;
    };
    return channel(0, a) | channel(8, a) | channel(16, a) | channel(24, 255);
}

#if defined(__SSE2__)
// Two pixels widened to 16 bits a channel: each colour weighed by its pixel's alpha (the alpha
// lane by 255), what lies beneath by 255 minus that alpha.
inline __m128i Blend2(__m128i s, __m128i d) {
    // Copies lane 3 of each half, the pixel's alpha, into all four of its lanes.
    const __m128i alphas = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    // The arguments run from the highest lane down, so the leading 0 of each four falls on alpha.
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i weights = _mm_or_si128(_mm_and_si128(colourLanes, alphas), alphaLanes);
    const __m128i keeps = _mm_sub_epi16(_mm_set1_epi16(255), alphas);
    // A product is at most 255 × 255 = 65025, which fits 16 bits unsigned; the shift must
    // therefore be the logical one.
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, weights), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, keeps), 8));
}

// Four pixels at a time, as BlendRow does the rest; returns how many it blended.
int BlendRow4(const Uint32* source, Uint32* beneath, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i solid = _mm_cmpeq_epi32(alpha, alphaMask);
        if (_mm_movemask_epi8(clear) == 0xffff) {
            continue;  // four see-through pixels
        }
        __m128i* at = reinterpret_cast<__m128i*>(beneath + x);
        if (_mm_movemask_epi8(solid) == 0xffff) {
            _mm_storeu_si128(at, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(at);
        // Interleaving with zero widens each byte to 16 bits; the pack below undoes it in the same
        // order.
        const __m128i low = Blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = Blend2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        __m128i mixed = _mm_packus_epi16(low, high);
        // In a mixed group, opaque and clear pixels were blended too, so their exact values are
        // put back here by mask.
        mixed = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, mixed));
        mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
        _mm_storeu_si128(at, mixed);
    }
    return x;
}
#endif

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define HALVORN_BLEND_AVX2 1
// The same as Blend2 for four pixels.
__attribute__((target("avx2"))) inline __m256i Blend4(__m256i s, __m256i d) {
    const __m256i alphas = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    const __m256i colourLanes =
        _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i alphaLanes =
        _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i weights = _mm256_or_si256(_mm256_and_si256(colourLanes, alphas), alphaLanes);
    const __m256i keeps = _mm256_sub_epi16(_mm256_set1_epi16(255), alphas);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, weights), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d, keeps), 8));
}

// Eight pixels at a time where the processor has AVX2 (asked as the program runs).
__attribute__((target("avx2"))) int BlendRow8(const Uint32* source, Uint32* beneath, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
        const __m256i alpha = _mm256_and_si256(s, alphaMask);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        const __m256i solid = _mm256_cmpeq_epi32(alpha, alphaMask);
        // All 32 mask bits set read as -1 in a signed int.
        if (_mm256_movemask_epi8(clear) == -1) {
            continue;
        }
        __m256i* at = reinterpret_cast<__m256i*>(beneath + x);
        if (_mm256_movemask_epi8(solid) == -1) {
            _mm256_storeu_si256(at, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(at);
        // Unpacking and packing both work within each 128-bit half, so the pixels come back in
        // order without a permute.
        const __m256i low = Blend4(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i high = Blend4(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        __m256i mixed = _mm256_packus_epi16(low, high);
        mixed = _mm256_blendv_epi8(mixed, s, solid);
        mixed = _mm256_blendv_epi8(mixed, d, clear);
        _mm256_storeu_si256(at, mixed);
    }
    return x;
}

// The processor is asked once, on the first call, and the answer kept.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

void BlendRow(const Uint32* source, Uint32* beneath, int count) {
    int x = 0;
#if defined(HALVORN_BLEND_AVX2)
    if (HasAvx2()) {
        x = BlendRow8(source, beneath, count);
    }
#endif
#if defined(__SSE2__)
    // With 23 pixels and AVX2, 16 are done above, 4 here and 3 in the loop below.
    x += BlendRow4(source + x, beneath + x, count - x);
#endif
    for (; x < count; ++x) {
        beneath[x] = BlendPixel(source[x], beneath[x]);
    }
}

}  // namespace platform
