// Text into fixed buffers: every routine writes at most size bytes, the terminating zero
// included, and leaves a terminated text whenever size is at least 1. Null texts count as
// empty.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace zev {

// Copies src, truncated.
void CopyTextBounded(char* out, std::size_t size, const char* src);

// fmt with text as its one argument, the way the system's wsprintf fills a format with one
// string: "%s" (with optional '-', width and precision) takes the text, "%%" is a percent
// sign. Any other directive, and every "%s" after the first, is copied as it stands, since
// there is no further argument to fill it.
void FormatOneText(char* out, std::size_t size, const char* fmt, const char* text);

// printf-style formatting, truncated. A format the runtime refuses gives an empty text.
void FormatTextV(char* out, std::size_t size, const char* fmt, va_list args);
void FormatText(char* out, std::size_t size, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace zev
