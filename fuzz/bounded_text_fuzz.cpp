// The bounded texts of the error information and the message boxes: any format filled with
// one text into a buffer of any size, the family's formats through the error text, and the
// library's message formats filled with any values. Buffers are exactly as large as the
// size the routine is given, so a write past them is a finding.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "frame/bounded_text.h"
#include "frame/error_text.h"
#include "fuzz_input.h"

namespace {

using zevfuzz::Check;

// The family's formats (code page 1252), each taking the caller's text once.
const char* const kFamilyFormats[] = {
    "Die Datei %s wurde nicht gefunden.",
    "Die Datei %s kann nicht ge\366ffnet werden.",
    "Beim Lesen der Datei %s ist ein Fehler aufgetreten.",
    "Die Datei %s kann nicht geschrieben werden.",
    "Das Format der Datei %s wird nicht unterst\xFCtzt.",
    "F\xFCr %s ist nicht gen\xFCgend Speicher vorhanden.",
    "Der Vorgang %s wurde abgebrochen.",
    "Das Zusatzmodul %s konnte nicht geladen werden.",
};

constexpr std::size_t kMessageSize = 520; // the formatted message of a message box

std::string Bounded(const std::string& full, std::size_t size) {
    return size == 0 ? std::string() : full.substr(0, size - 1);
}

// The largest run of digits in fmt, read as a number (at most a million): no width or
// precision can ask for more padding than that.
std::size_t LargestNumber(const std::string& fmt) {
    std::size_t largest = 0, n = 0;
    for (const char c : fmt) {
        n = c >= '0' && c <= '9' ? std::min<std::size_t>(n * 10 + std::size_t(c - '0'), 1000000)
                                 : 0;
        largest = std::max(largest, n);
    }
    return largest;
}

// FormatOneText into a heap buffer of exactly size bytes; the text it left.
std::string FillOne(std::size_t size, const char* fmt, const char* text) {
    // Left uninitialised: the buffer of an unbounded fill is large.
    const std::unique_ptr<char[]> out(new char[size == 0 ? 1 : size]);
    out[0] = '#';
    zev::FormatOneText(out.get(), size, fmt, text);
    if (size == 0) {
        Check(out[0] == '#');
        return std::string();
    }
    const std::string s(out.get(), strnlen(out.get(), size));
    Check(s.size() < size);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zevfuzz::FuzzInput in(data, size);
    const std::size_t nSize = in.Byte() < 200 ? in.Byte() : in.Word() % 4096;
    const std::uint8_t what = in.Byte();
    const std::string text = in.Text(1000);

    if (what < 96) {
        // Any format: the bounded result is the start of the unbounded one.
        const std::string fmt = in.Rest();
        const std::size_t nRoom = fmt.size() + text.size() + LargestNumber(fmt) + 16;
        const std::string full = FillOne(nRoom, fmt.c_str(), text.c_str());
        Check(full.size() < nRoom - 1);
        Check(FillOne(nSize, fmt.c_str(), text.c_str()) == Bounded(full, nSize));
        if (fmt.find('%') == std::string::npos) {
            Check(full == fmt);
        }
        return 0;
    }
    if (what < 176) {
        // A family format through the error text: the format with the text in place of "%s",
        // cut to the error buffer; without a format the caller's text itself.
        const std::string fmt = kFamilyFormats[what % 8];
        std::string full = fmt;
        full.replace(full.find("%s"), 2, text);
        char out[zev::kErrTextSize];
        Check(std::string(zev::ComposeErrorText(out, fmt.c_str(), text.c_str())) ==
              Bounded(full, sizeof out));
        Check(zev::ComposeErrorText(out, "", text.c_str()) == text.c_str());
        Check(FillOne(nSize, fmt.c_str(), text.c_str()) == Bounded(full, nSize));
        return 0;
    }
    // The library's message formats, filled like a message box's text.
    const auto out = std::make_unique<char[]>(kMessageSize);
    char full[4096];
    const int a = in.Int(), b = in.Int();
    const std::string second = in.Text(1000);
    switch (what % 4) {
    case 0:
        zev::FormatText(out.get(), kMessageSize, "Der Wert mu\xDF zwischen %d and %d liegen.", a,
                        b);
        std::snprintf(full, sizeof full, "Der Wert mu\xDF zwischen %d and %d liegen.", a, b);
        break;
    case 1:
        zev::FormatText(out.get(), kMessageSize, "Der Wert mu\xDF zwischen %s and %s liegen.",
                        text.c_str(), second.c_str());
        std::snprintf(full, sizeof full, "Der Wert mu\xDF zwischen %s and %s liegen.", text.c_str(),
                      second.c_str());
        break;
    case 2: {
        const int c = in.Int(), d = in.Int(), e = in.Int(), f = in.Int();
        zev::FormatText(
            out.get(), kMessageSize,
            "Die Farbe wurde von einem Filter ge\xE4ndert.\n\nRGB(%d,%d,%d) => RGB(%d,%d,%d)", a, b,
            c, d, e, f);
        std::snprintf(
            full, sizeof full,
            "Die Farbe wurde von einem Filter ge\xE4ndert.\n\nRGB(%d,%d,%d) => RGB(%d,%d,%d)", a, b,
            c, d, e, f);
        break;
    }
    default:
        zev::FormatText(out.get(), kMessageSize,
                        "<INTERNAL> Err string load fail, string ID:%d [%x]", a, unsigned(a));
        std::snprintf(full, sizeof full, "<INTERNAL> Err string load fail, string ID:%d [%x]", a,
                      unsigned(a));
        break;
    }
    Check(std::string(out.get()) == Bounded(full, kMessageSize));

    // Copying a text of any length into a buffer of any size.
    const auto copy = std::make_unique<char[]>(nSize == 0 ? 1 : nSize);
    zev::CopyTextBounded(copy.get(), nSize, text.c_str());
    if (nSize > 0) {
        Check(std::string(copy.get()) == Bounded(text, nSize));
    }
    return 0;
}
