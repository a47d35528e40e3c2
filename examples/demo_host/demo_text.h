#pragma once

#include <string>

// The library's texts are code page 1252; the demo's console shows UTF-8.
std::string DemoToUtf8(const char* psz);
