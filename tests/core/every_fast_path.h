// Runs tests once per fast path that this processor offers, the reference rules included.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "simd_dispatch/dispatch.h"

namespace zev {
inline void PrintTo(FastPath path, std::ostream* os) {
    *os << FastPathName(path);
}
} // namespace zev

namespace zevtest {

inline std::vector<zev::FastPath> AvailablePaths() {
    std::vector<zev::FastPath> paths;
    for (int p = 0; p <= static_cast<int>(zev::FastestPath()); ++p)
        paths.push_back(static_cast<zev::FastPath>(p));
    return paths;
}

inline std::string PathName(const testing::TestParamInfo<zev::FastPath>& info) {
    return zev::FastPathName(info.param);
}

// Selects a path for the life of the object.
class UsePath {
public:
    explicit UsePath(zev::FastPath path) : saved_(zev::ActivePath()) { zev::SetActivePath(path); }
    ~UsePath() { zev::SetActivePath(saved_); }
    UsePath(const UsePath&) = delete;
    UsePath& operator=(const UsePath&) = delete;

private:
    zev::FastPath saved_;
};

// A fixture parameterised by path, with that path active during each test.
class OnEveryPath : public testing::TestWithParam<zev::FastPath> {
protected:
    OnEveryPath() : use_(GetParam()) {}

private:
    UsePath use_;
};

} // namespace zevtest

#define ZEV_ON_EVERY_PATH(Suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Paths, Suite, testing::ValuesIn(zevtest::AvailablePaths()),           \
                             zevtest::PathName)
