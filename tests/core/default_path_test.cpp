// The path every family takes by default is the best one this processor runs, as CPUID tells
// it to the test (processor_paths.h) beside the library's own detection. The default is made
// when the dispatcher is first consulted, so nothing in this program selects a path first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "colour/broadcast_fast.h"
#include "colour/hsv_kernels.h"
#include "compositing/compositing_kernels.h"
#include "processor_paths.h"
#include "simd_dispatch/dispatch.h"

namespace {

using zev::FastPath;

bool SwitchedOffByEnvironment() {
    const char* value = std::getenv("ZEV_DISABLE_FAST");
    return value != nullptr && value[0] != '\0' && std::string(value) != "0";
}

TEST(DefaultPath, IsTheBestThisProcessorRuns) {
    const FastPath best = zevtest::ProcessorBestPath();
    const FastPath chosen = SwitchedOffByEnvironment() ? FastPath::Reference : best;
    EXPECT_STREQ(zev::FastPathName(zev::FastestPath()), zev::FastPathName(best));
    EXPECT_STREQ(zev::FastPathName(zev::ActivePath()), zev::FastPathName(chosen));

    // Every family runs that path's own row.
    EXPECT_EQ(&zev::ActiveCompositingKernels(), &zev::CompositingKernelsFor(chosen));
    EXPECT_EQ(&zev::ActiveHsvRowKernels(), &zev::HsvRowKernelsFor(chosen));
    EXPECT_STREQ(zev::ActiveHsvRowKernels().name, zev::FastPathName(chosen));
    EXPECT_EQ(&zev::broadcast::BroadcastKernelsFor(zev::ActivePath()),
              &zev::broadcast::BroadcastKernelsFor(chosen));
}

// Each path the processor runs has a row of its own in every family, so that no path below the
// best stands in for it.
TEST(DefaultPath, EveryPathHasItsOwnRow) {
    const int best = static_cast<int>(zevtest::ProcessorBestPath());
    for (int p = 1; p <= best; ++p) {
        const auto path = static_cast<FastPath>(p), below = static_cast<FastPath>(p - 1);
        SCOPED_TRACE(zev::FastPathName(path));
        EXPECT_NE(&zev::CompositingKernelsFor(path), &zev::CompositingKernelsFor(below));
        EXPECT_NE(zev::CompositingKernelsFor(path).overRun,
                  zev::CompositingKernelsFor(below).overRun);
        EXPECT_STREQ(zev::HsvRowKernelsFor(path).name, zev::FastPathName(path));
        EXPECT_NE(zev::HsvRowKernelsFor(path).takeFields, zev::HsvRowKernelsFor(below).takeFields);
        EXPECT_NE(&zev::broadcast::BroadcastKernelsFor(path),
                  &zev::broadcast::BroadcastKernelsFor(below));
    }
}

} // namespace
