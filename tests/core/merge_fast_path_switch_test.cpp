// The environment switch that keeps the compositing routines on their reference rules. It is
// read when the path is first consulted, so this program sets it before anything else runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "compositing/fast_paths.h"

namespace {

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

TEST(CompositingFastPathSwitch, EnvironmentKeepsTheReferenceRules) {
    SetVariable("ZEV_DISABLE_FAST", "1");
    EXPECT_EQ(zev::ActiveCompositingPath(), zev::CompositingPath::Reference);
    // The switch only sets the starting point: a path can still be chosen explicitly.
    zev::SetCompositingPath(zev::FastestCompositingPath());
    EXPECT_EQ(zev::ActiveCompositingPath(), zev::FastestCompositingPath());
    zev::SetCompositingPath(static_cast<zev::CompositingPath>(99));
    EXPECT_EQ(zev::ActiveCompositingPath(), zev::FastestCompositingPath());
    zev::SetCompositingPath(zev::CompositingPath::Reference);
    EXPECT_EQ(&zev::ActiveCompositingKernels(), &zev::reference::kKernels);
}

} // namespace
