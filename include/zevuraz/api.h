// Import/export of the library's functions and classes. The portable core includes the
// public headers too, natively, where nothing is imported or exported.
#pragma once

#if defined(_WIN32) && defined(ZEVURAZ_BUILD)
#define ZEV_API __declspec(dllexport)
#elif defined(_WIN32)
#define ZEV_API __declspec(dllimport)
#else
#define ZEV_API
#endif
