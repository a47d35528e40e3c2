// Version of the portable core, shown by the demo host and the tests' logs.
#include "core_info.h"

namespace zev {

const char* CoreVersion() {
    return "ZEVURAZ core 1.0";
}

} // namespace zev
