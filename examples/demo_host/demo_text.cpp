/*
 * Converts by way of UTF-16; text that fails, such as 2048 characters or more, comes back
 * unchanged.
 */
#include "demo_text.h"

#include <windows.h>

std::string DemoToUtf8(const char* psz) {
    wchar_t wide[2048];
    const int n = MultiByteToWideChar(1252, 0, psz, -1, wide, 2048);
    char utf8[4096];
    if (n <= 0 ||
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr) <= 0) {
        return psz;
    }
    return utf8;
}
