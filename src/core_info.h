#pragma once

namespace zev {

// Human-readable version of the portable core.
const char* CoreVersion();

} // namespace zev
