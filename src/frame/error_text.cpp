/*
 * Decides which error codes take a format, and fills that format with the caller's text.
 */
#include "frame/error_text.h"

#include "frame/bounded_text.h"

namespace zev {

bool IsFormattedErrorCode(int code) {
    switch (code) {
    case 4002:
    case 4003:
    case 4013:
    case 4015:
    case 4016:
    case 4027:
    case 5203:
    case 5800:
        return true;
    default:
        return false;
    }
}

const char* ComposeErrorText(char (&out)[kErrTextSize], const char* format, const char* text) {
    if (!format || !*format) {
        // The result can therefore be null, and out stays as it was.
        return text;
    }
    FormatOneText(out, sizeof out, format, text);
    return out;
}

} // namespace zev
