// The second stage of the memory check: is there room under a limit of the buffer services.
#pragma once

namespace zev {

// minFree <= limit - usage, with the difference taken in 64 bits: equal to the 32-bit
// comparison wherever the 32-bit subtraction does not overflow, and sound where it would.
bool HasFreeRoom(int minFree, int limit, int usage);

} // namespace zev
