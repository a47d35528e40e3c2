/*
 * Compares the room left under a limit with a minimum.
 */
#include "frame/free_room.h"

#include <cstdint>

namespace zev {

bool HasFreeRoom(int minFree, int limit, int usage) {
    return std::int64_t(minFree) <= std::int64_t(limit) - std::int64_t(usage);
}

} // namespace zev
