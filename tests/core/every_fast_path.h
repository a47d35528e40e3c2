// Runs tests once per fast path that this processor offers, the reference rules included. The
// paths come from the processor itself (processor_paths.h), not from the library's detection:
// a case whose path the library cannot select fails, and each program states how many
// path x kernel cases it ran on their paths, failing when that is fewer than it was given.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "processor_paths.h"
#include "simd_dispatch/dispatch.h"

namespace zev {
inline void PrintTo(FastPath path, std::ostream* os) {
    *os << FastPathName(path);
}
} // namespace zev

namespace zevtest {

inline std::vector<zev::FastPath> AvailablePaths() {
    std::vector<zev::FastPath> paths;
    for (int p = 0; p <= static_cast<int>(ProcessorBestPath()); ++p)
        paths.push_back(static_cast<zev::FastPath>(p));
    return paths;
}

inline std::string PathName(const testing::TestParamInfo<zev::FastPath>& info) {
    return zev::FastPathName(info.param);
}

// Selects a path for the life of the object.
class UsePath {
public:
    explicit UsePath(zev::FastPath path) : saved_(zev::ActivePath()) {
        zev::SetActivePath(path);
        EXPECT_EQ(zev::ActivePath(), path)
            << "the library cannot select a path this processor runs";
    }
    ~UsePath() { zev::SetActivePath(saved_); }
    UsePath(const UsePath&) = delete;
    UsePath& operator=(const UsePath&) = delete;

private:
    zev::FastPath saved_;
};

// Cases of the path suites that ran on their own path, per path.
inline std::atomic<int> g_casesOnPath[8];

// A fixture parameterised by path, with that path active during each test.
class OnEveryPath : public testing::TestWithParam<zev::FastPath> {
protected:
    OnEveryPath() : use_(GetParam()) {}
    void SetUp() override {
        ASSERT_EQ(zev::ActivePath(), GetParam());
        ++g_casesOnPath[static_cast<int>(GetParam())];
    }

private:
    UsePath use_;
};

// At the end of the program: the path x kernel cases that were to run (the path suites' cases
// that the filter left), and how many of them ran on their path.
class PathCaseCount : public testing::Environment {
public:
    void TearDown() override {
        const std::vector<zev::FastPath> paths = AvailablePaths();
        std::vector<int> due(paths.size(), 0);
        const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
        for (int s = 0; s < unit.total_test_suite_count(); ++s) {
            const testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t) {
                const testing::TestInfo& info = *suite.GetTestInfo(t);
                if (!info.should_run() || info.value_param() == nullptr)
                    continue;
                for (std::size_t p = 0; p < paths.size(); ++p)
                    if (info.value_param() == std::string(zev::FastPathName(paths[p])))
                        ++due[p];
            }
        }
        int dueAll = 0, ranAll = 0;
        std::string line;
        for (std::size_t p = 0; p < paths.size(); ++p) {
            const int ran = g_casesOnPath[static_cast<int>(paths[p])];
            dueAll += due[p];
            ranAll += ran;
            line += std::string(" ") + zev::FastPathName(paths[p]) + " " + std::to_string(ran) +
                    "/" + std::to_string(due[p]);
        }
        if (dueAll == 0)
            return;
        std::printf("path x kernel cases run on their path: %d of %d (%s; this processor's best "
                    "path is %s)\n",
                    ranAll, dueAll, line.c_str() + 1, zev::FastPathName(ProcessorBestPath()));
        EXPECT_EQ(ranAll, dueAll) << "fewer path x kernel cases ran than this processor allows";
    }
};

inline testing::Environment* const kPathCaseCount =
    testing::AddGlobalTestEnvironment(new PathCaseCount);

} // namespace zevtest

#define ZEV_ON_EVERY_PATH(Suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Paths, Suite, testing::ValuesIn(zevtest::AvailablePaths()),           \
                             zevtest::PathName)
