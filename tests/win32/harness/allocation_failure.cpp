/*
 * Moves the point of failure forward through a call's allocations, one run at a time, until a run
 * ends with the failure unused.
 */
#include "allocation_failure.h"

#include <framework/exception.h>

#include <gtest/gtest.h>

#include <string>

int FailEachAllocationInTurn(const std::function<void()>& prepare,
                             const std::function<void()>& call,
                             const std::function<void()>& expectFailed) {
    for (int nth = 1; nth <= 64; ++nth) {
        prepare();
        AfxTestFailAllocation(nth);
        call();
        // Nonzero means the failure never fired: a call with three allocations gets through at nth
        // = 4 and 3 is returned.
        if (AfxTestFailAllocation(0) != 0) {
            return nth - 1;
        }
        SCOPED_TRACE("allocation " + std::to_string(nth) + " failed");
        expectFailed();
    }
    ADD_FAILURE() << "the call never got through";
    return 0;
}
