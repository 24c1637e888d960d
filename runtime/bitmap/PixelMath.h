#pragma once
// Hand-written: the rounding shared by the blending loops of premultiplied ARGB32 pixels held
// in 16-bit lanes (SSE2, and AVX2 where the processor has it, asked once at run time).
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MW_AVX2_DISPATCH 1
#endif

namespace runtime::bitmap {

#if defined(__SSE2__)
// Lanes holding products of two bytes, divided by 255 with rounding.
inline __m128i div255(__m128i t) { return _mm_mulhi_epu16(_mm_add_epi16(t, _mm_set1_epi16(128)), _mm_set1_epi16(257)); }
#endif

#if defined(MW_AVX2_DISPATCH)
inline bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
__attribute__((target("avx2"))) inline __m256i div255x8(__m256i t) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}
#endif

} // namespace runtime::bitmap
