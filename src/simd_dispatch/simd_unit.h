// The start of a family's row file, which the build compiles once per SIMD path with that
// path's compiler flags (zev_simd_rows in CMake). The build names the path: ZEV_SIMD_PATH, its
// FastPath enumerator and adaptor struct, and ZEV_SIMD_NS, the namespace of its rows; it
// includes the path's adaptor before this file.
//
// Isa is the path's adaptor. Each unit compiles its own copy of what it uses (the adaptors and
// kernels have internal linkage), so no unit's code can stand in for another's; a row that
// takes an entry of a narrower path's row takes that path's code.
#pragma once

#if !defined(ZEV_SIMD_PATH) || !defined(ZEV_SIMD_NS)
#error "a row file is compiled by zev_simd_rows, once per SIMD path"
#endif

#include "simd_dispatch/dispatch.h"

#define ZEV_SIMD_STRING_(x) #x
#define ZEV_SIMD_STRING(x) ZEV_SIMD_STRING_(x)

namespace zev {
namespace {
using Isa = ZEV_SIMD_PATH;
constexpr FastPath kUnitPath = FastPath::ZEV_SIMD_PATH;
// The path's name, as FastPathName gives it.
constexpr const char* kUnitName = ZEV_SIMD_STRING(ZEV_SIMD_NS);
} // namespace
} // namespace zev
