// The SIMD paths, and the one place where a kernel family registers its kernels for them.
//
// ZEV_SIMD_PATHS lists the instruction sets, slowest first: the FastPath enumerator (also the
// name of the set's adaptor struct, simd_dispatch/<ns>_adaptor.h) and the namespace that holds
// the families' rows for it. The build compiles each family's row file once per entry, with
// that set's compiler flags (zev_simd_rows in simd_dispatch/CMakeLists.txt).
//
// A family keeps its kernels in one struct of function pointers, its row type. Its row file
// (see simd_unit.h) defines `const Row <ns>::name` for the set it is compiled for, and the
// family's table, ZEV_PATH_ROWS, lists every path's row in FastPath order.
#pragma once

#define ZEV_SIMD_PATHS(X, ...)                                                                     \
    X(Sse2, sse2, __VA_ARGS__) X(Avx2, avx2, __VA_ARGS__) X(Avx512, avx512, __VA_ARGS__)

// Inside namespace zev: declares a family's row on every SIMD path.
#define ZEV_DECLARE_SIMD_ROWS(Row, name) ZEV_SIMD_PATHS(ZEV_DECLARE_SIMD_ROW_, Row, name)
#define ZEV_DECLARE_SIMD_ROW_(path, ns, Row, name)                                                 \
    namespace ns {                                                                                 \
    extern const Row name;                                                                         \
    }

// The initialiser of a family's table of row addresses, indexed by FastPath: the reference
// row, then each SIMD path's row where the build has them.
#if defined(ZEV_SIMD_X86)
#define ZEV_PATH_ROWS(reference, name)                                                             \
    { &(reference)ZEV_SIMD_PATHS(ZEV_PATH_ROW_, name) }
#define ZEV_PATH_ROW_(path, ns, name) , &ns::name
#else
#define ZEV_PATH_ROWS(reference, name)                                                             \
    { &(reference) }
#endif
