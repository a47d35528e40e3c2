/*
 * Fills caller-supplied buffers with text that is cut to fit and terminated. A format that takes a
 * single string is walked here character by character, with output going through a small writer
 * that tracks the room left. Formats with an argument list go to vsnprintf instead. No state
 * survives a call.
 */
#include "frame/bounded_text.h"

#include <cstdio>
#include <cstring>

namespace zev {
namespace {

// Appends to a buffer of fixed size, silently dropping what does not fit.
class BoundedWriter {
public:
    // One byte is held back for the terminator. With size 0 the room is 0 too, so out is never
    // touched.
    BoundedWriter(char* out, std::size_t size) : m_out(out), m_room(size > 0 ? size - 1 : 0) {
        if (size > 0) {
            out[0] = '\0';
        }
    }
    void Put(char c) {
        // The terminator moves along with each character, so the buffer holds a complete text
        // after every call.
        if (m_used < m_room) {
            m_out[m_used++] = c;
            m_out[m_used] = '\0';
        }
    }
    void Put(const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            Put(p[i]);
        }
    }

private:
    char* m_out;
    std::size_t m_room; // characters that fit before the terminator
    std::size_t m_used = 0;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads decimal digits, saturating so that a huge width cannot overflow.
std::size_t ReadNumber(const char*& p) {
    std::size_t n = 0;
    while (IsDigit(*p)) {
        // Tested before multiplying, so n ends at 999999 at most; further digits are still
        // consumed to bring p to what follows the number.
        if (n < 100000) {
            n = n * 10 + std::size_t(*p - '0');
        }
        ++p;
    }
    return n;
}

} // namespace

void CopyTextBounded(char* out, std::size_t size, const char* src) {
    if (size == 0) {
        return;
    }
    // Looks at no more than size - 1 characters of src; the subtraction relies on the zero check
    // above.
    const std::size_t n = src ? strnlen(src, size - 1) : 0;
    std::memcpy(out, src ? src : "", n);
    out[n] = '\0';
}

void FormatOneText(char* out, std::size_t size, const char* fmt, const char* text) {
    // Built before the format is checked, because its constructor is what leaves an empty text for
    // a null format.
    BoundedWriter w(out, size);
    if (!fmt) {
        return;
    }
    if (!text) {
        text = "";
    }
    bool bTextUsed = false;
    for (const char* p = fmt; *p;) {
        if (*p != '%') {
            w.Put(*p++);
            continue;
        }
        const char* directive = p++;
        if (*p == '%') {
            w.Put('%');
            ++p;
            continue;
        }
        bool bLeft = false;
        // '#' and '0' are accepted but change nothing: padding is made of spaces.
        while (*p == '-' || *p == '#' || *p == '0') {
            bLeft = bLeft || *p == '-';
            ++p;
        }
        const std::size_t width = ReadNumber(p);
        bool bPrecision = false;
        std::size_t precision = 0;
        if (*p == '.') {
            ++p;
            bPrecision = true;
            precision = ReadNumber(p);
        }
        if ((*p == 's' || *p == 'S') && !bTextUsed) {
            ++p;
            bTextUsed = true;
            std::size_t len = std::strlen(text);
            // Precision cuts the text before the width pads it: "%-6.3s" with "abcdef" gives "abc"
            // and three spaces.
            if (bPrecision && precision < len) {
                len = precision;
            }
            const std::size_t pad = width > len ? width - len : 0;
            if (!bLeft) {
                for (std::size_t i = 0; i < pad; ++i) {
                    w.Put(' ');
                }
            }
            w.Put(text, len);
            if (bLeft) {
                for (std::size_t i = 0; i < pad; ++i) {
                    w.Put(' ');
                }
            }
            continue;
        }
        // Not ours to fill: the directive stays as written, its type letter included.
        if (*p) {
            // A format ending inside a directive, as "50%" does, leaves p on the terminator, which
            // must not be stepped over.
            ++p;
        }
        w.Put(directive, std::size_t(p - directive));
    }
}

void FormatTextV(char* out, std::size_t size, const char* fmt, va_list args) {
    if (size == 0) {
        return;
    }
    // After a failure the buffer's content cannot be relied on, so it is emptied.
    if (!fmt || std::vsnprintf(out, size, fmt, args) < 0) {
        out[0] = '\0';
    }
    out[size - 1] = '\0';
}

void FormatText(char* out, std::size_t size, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatTextV(out, size, fmt, args);
    va_end(args);
}

} // namespace zev
