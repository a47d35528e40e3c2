// The x86 kernels, one namespace per instruction set; compositing_kernels.cpp gathers them
// into the tables of compositing_kernels.h. Each set lives in files of its own that are compiled
// for that set only.
#pragma once

#include <cstddef>
#include <cstdint>

#include <zevuraz/platform_types.h>

#define ZEV_DECLARE_SIMD_KERNELS                                                                   \
    void OverRun(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b,            \
                 std::size_t count, int t);                                                        \
    void OverColourRun(BYTE* dst, BYTE* dstMask, const BYTE* colour, const BYTE* srcMask, int b,   \
                       std::size_t count, int t);                                                  \
    void PaintRun(BYTE* dst, const BYTE* src, const BYTE* mask, const BYTE* colour, int b,         \
                  std::size_t count, int t);                                                       \
    void Multiply2Masks(BYTE* mask, const BYTE* other, std::size_t count);                         \
    void LimitMask(BYTE* mask, const BYTE* limit, std::size_t count);                              \
    void LimitMaskInSelection(BYTE* mask, const BYTE* limit, const BYTE* selection,                \
                              std::size_t count);                                                  \
    void DivideByCoverage(const std::uint16_t* x, const std::uint16_t* n, std::uint16_t* q,        \
                          std::size_t count);                                                      \
    void Divide255(const std::uint16_t* x, std::uint16_t* q, std::size_t count);

namespace zev::sse2 {
ZEV_DECLARE_SIMD_KERNELS
} // namespace zev::sse2

namespace zev::avx2 {
ZEV_DECLARE_SIMD_KERNELS
} // namespace zev::avx2

// AVX-512 has the over rule and its divisions only; the other kernels of its table are AVX2's.
namespace zev::avx512 {
void OverRun(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b,
             std::size_t count, int t);
void OverColourRun(BYTE* dst, BYTE* dstMask, const BYTE* colour, const BYTE* srcMask, int b,
                   std::size_t count, int t);
void DivideByCoverage(const std::uint16_t* x, const std::uint16_t* n, std::uint16_t* q,
                      std::size_t count);
void Divide255(const std::uint16_t* x, std::uint16_t* q, std::size_t count);
} // namespace zev::avx512

#undef ZEV_DECLARE_SIMD_KERNELS
