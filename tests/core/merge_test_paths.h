// Runs compositing tests once per kernel path that this processor offers.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "compositing/fast_paths.h"

namespace zev {
inline void PrintTo(CompositingPath path, std::ostream* os) {
    *os << CompositingPathName(path);
}
} // namespace zev

namespace zevtest {

inline std::vector<zev::CompositingPath> AvailablePaths() {
    std::vector<zev::CompositingPath> paths;
    for (int p = 0; p <= static_cast<int>(zev::FastestCompositingPath()); ++p)
        paths.push_back(static_cast<zev::CompositingPath>(p));
    return paths;
}

inline std::string PathName(const testing::TestParamInfo<zev::CompositingPath>& info) {
    return zev::CompositingPathName(info.param);
}

// Selects a path for the life of the object.
class UsePath {
public:
    explicit UsePath(zev::CompositingPath path) : saved_(zev::ActiveCompositingPath()) {
        zev::SetCompositingPath(path);
    }
    ~UsePath() { zev::SetCompositingPath(saved_); }
    UsePath(const UsePath&) = delete;
    UsePath& operator=(const UsePath&) = delete;

private:
    zev::CompositingPath saved_;
};

// A fixture parameterised by path, with that path active during each test.
class OnEveryPath : public testing::TestWithParam<zev::CompositingPath> {
protected:
    OnEveryPath() : use_(GetParam()) {}

private:
    UsePath use_;
};

} // namespace zevtest

#define ZEV_ON_EVERY_PATH(Suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Paths, Suite, testing::ValuesIn(zevtest::AvailablePaths()),           \
                             zevtest::PathName)
