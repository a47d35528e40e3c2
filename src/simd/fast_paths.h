// The environment switch shared by every family of fast paths (colour, compositing):
// ZEV_DISABLE_FAST or ZEV_NO_FAST_PATHS set to a non-empty value other than "0" asks for the
// plain reference rules. Each family reads it when its own choice is first made and keeps a
// setting of its own from then on.
#pragma once

namespace zev {

// Whether the environment asks for the reference rules; read afresh on every call.
bool FastPathsOffByEnvironment();

} // namespace zev
