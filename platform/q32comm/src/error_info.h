// The process-wide error record.
#pragma once

#include <string>

namespace q32comm {

struct ErrRecord {
    bool bSet = false;
    bool bTextNull = true;
    std::string text;
    int nCode = 0;
    int a = 0;
    int nModule = 0;
    int b = 0;
    int nPlace = 0;
};

// A copy of the current record (bSet false when none).
ErrRecord CurrentError();

} // namespace q32comm
