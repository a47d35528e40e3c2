// The environment switch that keeps every family on its reference rules. It is read when the
// dispatcher is first consulted, so this program sets it before anything else runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "colour/hsv_kernels.h"
#include "compositing/compositing_kernels.h"
#include "simd_dispatch/dispatch.h"

namespace {

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

TEST(FastPathSwitch, EnvironmentKeepsEveryFamilyOnTheReferenceRules) {
    SetVariable("ZEV_DISABLE_FAST", "1");
    EXPECT_EQ(zev::ActivePath(), zev::FastPath::Reference);
    EXPECT_EQ(&zev::ActiveCompositingKernels(), &zev::reference::kKernels);
    EXPECT_EQ(&zev::ActiveHsvRowKernels(), &zev::reference::kHsvRowKernels);

    // The switch only sets the starting point: one setter moves every family.
    zev::SetActivePath(zev::FastestPath());
    EXPECT_EQ(zev::ActivePath(), zev::FastestPath());
    EXPECT_EQ(&zev::ActiveCompositingKernels(), &zev::CompositingKernelsFor(zev::FastestPath()));
    EXPECT_EQ(&zev::ActiveHsvRowKernels(), &zev::HsvRowKernelsFor(zev::FastestPath()));
    zev::SetActivePath(static_cast<zev::FastPath>(99));
    EXPECT_EQ(zev::ActivePath(), zev::FastestPath());
    zev::SetActivePath(zev::FastPath::Reference);
    EXPECT_EQ(&zev::ActiveCompositingKernels(), &zev::reference::kKernels);
    EXPECT_STREQ(zev::ActiveHsvRowKernels().name, "reference");
}

} // namespace
