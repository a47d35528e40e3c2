// Runs a call with each of its framework allocations failing in turn.
#pragma once

#include <functional>

// Runs prepare and call with the call's first, second, ... framework allocation failing,
// and expectFailed after each run that a failure hit, until a run gets through. Returns how
// many runs failed (a test failure when no run gets through within 64); the last run's
// effects are left for the caller to check.
int FailEachAllocationInTurn(const std::function<void()>& prepare,
                             const std::function<void()>& call,
                             const std::function<void()>& expectFailed);
