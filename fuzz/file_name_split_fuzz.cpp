// Fresh parses of arbitrary texts with arbitrary extensions. Input layout: byte 0 holds
// a flag (bit 0: no extension) and the extension's length (bits 1-3); the extension's bytes
// follow, then the text. Both end at their first zero byte, as the C strings they become.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/file_name_split.h"

namespace {

constexpr std::size_t kGuard = 16;
constexpr char kGuardByte = '\x5A';

void Check(bool bOk) {
    if (!bOk) {
        std::abort();
    }
}

std::string CString(const std::uint8_t* p, std::size_t n) {
    const std::string_view s(reinterpret_cast<const char*>(p), n);
    return std::string(s.substr(0, s.find('\0')));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool bNoExt = (data[0] & 1) != 0;
    const std::size_t nExt = std::min<std::size_t>((data[0] >> 1) & 7, size - 1);
    const std::string ext = CString(data + 1, nExt);
    const std::string text = CString(data + 1 + nExt, size - 1 - nExt);
    const std::size_t len = text.size();

    // The text, its terminator and a guard that no write may reach.
    std::vector<char> buf(len + 1 + kGuard, kGuardByte);
    std::memcpy(buf.data(), text.c_str(), len + 1);

    std::vector<std::string> names;
    zev::FileNameVector list(names, bNoExt ? nullptr : ext.c_str());
    const int n = zev::ParseCommandLineFileNames(buf.data(), list);
    Check(n >= 0 && static_cast<std::size_t>(n) == names.size());
    for (std::size_t i = len + 1; i < buf.size(); ++i) {
        Check(buf[i] == kGuardByte);
    }
    if (len == 0) {
        Check(n == 0 && buf[0] == '\0');
        return 0;
    }

    // The buffer holds exactly the returned names, one after another, each zero-terminated,
    // within the text's own bytes and terminator; each is a stretch of the text, in order and
    // without overlap, with no quote inside and no white space at either end.
    std::size_t at = 0;
    std::size_t from = 0;
    for (const std::string& name : names) {
        Check(!name.empty());
        Check(at + name.size() < len + 1);
        Check(std::memcmp(buf.data() + at, name.data(), name.size()) == 0);
        Check(buf[at + name.size()] == '\0');
        at += name.size() + 1;

        Check(name.find('"') == std::string::npos);
        Check(!zev::IsBlankByte(name.front()) && !zev::IsBlankByte(name.back()));
        const std::size_t pos = text.find(name, from);
        Check(pos != std::string::npos);
        from = pos + name.size();
    }
    if (n == 0) {
        Check(buf[0] == '\0');
        // Nothing but the first byte changes when no name is found.
        Check(std::memcmp(buf.data() + 1, text.c_str() + 1, len) == 0);
    } else {
        // Every quote within the text's bytes has become a zero byte.
        Check(std::memchr(buf.data(), '"', len) == nullptr);
    }
    return 0;
}
