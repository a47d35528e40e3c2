// Which implementation of the pixel and colour kernels runs, for every family at once
// (broadcast-legal colour, HSV rows, compositing, masks). Every path gives the same bytes as
// the plain reference rules; the faster ones are chosen by what the processor offers.
//
// The choice is one atomic value, made when it is first consulted: the fastest path, unless
// the environment variable ZEV_DISABLE_FAST is set to a non-empty value other than "0", which
// keeps every family on its reference rules. SetActivePath changes it later (tests and
// benchmarks).
//
// Every family keeps its implementations in one table indexed by FastPath, the reference
// rules first, and picks from it with PathEntry. The SIMD paths and how a family registers its
// kernels for them are in path_rows.h.
#pragma once

#include <atomic>
#include <cstddef>
#include <span>

#include "simd_dispatch/path_rows.h"

namespace zev {

#define ZEV_FAST_PATH_ENUMERATOR_(path, ns, unused) path,
enum class FastPath : int { Reference = 0, ZEV_SIMD_PATHS(ZEV_FAST_PATH_ENUMERATOR_, ) };
#undef ZEV_FAST_PATH_ENUMERATOR_

// The fastest path that this build and this processor can run.
FastPath FastestPath();

namespace dispatch_detail {
// The choice itself: -1 until first consulted. Read inline, because per-colour entry points
// consult it on every call.
extern std::atomic<int> g_activePath;
int ChooseActivePath();
} // namespace dispatch_detail

inline FastPath ActivePath() {
    const int path = dispatch_detail::g_activePath.load(std::memory_order_relaxed);
    return static_cast<FastPath>(path >= 0 ? path : dispatch_detail::ChooseActivePath());
}

// Whether a faster path than the reference is the choice, without making the choice: false
// also before anything has consulted it, so that a caller then takes its slower road, which
// consults ActivePath(). For entry points whose fast case must not set up a call.
inline bool FastPathChosen() {
    return dispatch_detail::g_activePath.load(std::memory_order_relaxed) > 0;
}
// Selects a path for every family; one faster than FastestPath() selects that one instead.
void SetActivePath(FastPath path);

// The path that runs for a request: FastestPath() for a faster one, the reference for one
// below it.
FastPath UsablePath(FastPath path);

// The entry of a family's table for a path. A table that ends before the path gives its
// last entry, so a family need not have a kernel for every instruction set.
template <class T, std::size_t N> const T& PathEntry(const T (&table)[N], FastPath path) {
    const auto i = static_cast<std::size_t>(UsablePath(path));
    return table[i < N ? i : N - 1];
}

// The entries of a family's table that this processor can run, the reference first.
template <class T, std::size_t N> std::span<const T> UsableEntries(const T (&table)[N]) {
    const auto n = static_cast<std::size_t>(FastestPath()) + 1;
    return std::span<const T>(table, n < N ? n : N);
}

const char* FastPathName(FastPath path);

} // namespace zev
