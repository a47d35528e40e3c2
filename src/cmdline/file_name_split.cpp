#include "cmdline/file_name_split.h"

#include <cstring>

namespace zev {

namespace {

constexpr char kQuote = '"';

// The length never changes, so a position found in the upper-case copy is also valid in the
// original text.
std::string UpperCaseText(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        c = UpperCaseAscii(c);
    }
    return s;
}

} // namespace

bool IsBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimBlankLeft(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlankByte(text[i])) {
        ++i;
    }
    return text.substr(i);
}

std::string_view TrimBlankRight(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && IsBlankByte(text[n - 1])) {
        --n;
    }
    return text.substr(0, n);
}

std::string_view TrimBlank(std::string_view text) {
    return TrimBlankRight(TrimBlankLeft(text));
}

char UpperCaseAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// For a "b c" d the pieces are a with its trailing blank, then b c, then d with its leading blank.
// A quote at the very start yields an empty piece, which SplitFileNames later drops.
std::vector<std::string_view> CommandLinePieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    const std::size_t len = text.size();
    if (len == 0) {
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < len; ++i) {
        if (text[i] != kQuote) {
            continue;
        }
        std::size_t s = start;
        if (text[s] == kQuote && s < i) {
            ++s;
        }
        pieces.push_back(text.substr(s, i - s));
        start = i;
    }
    // Only a quote at the very end leaves no tail; a lone non-quote character is a tail.
    if (start == len - 1 && text[start] == kQuote) {
        return pieces;
    }
    std::size_t s = start;
    if (text[s] == kQuote && s < len - 1) {
        ++s;
    }
    const std::size_t end = text.find(kQuote, s);
    pieces.push_back(text.substr(s, (end == std::string_view::npos ? len : end) - s));
    return pieces;
}

int SplitFileNames(std::string_view piece, const char* pszExt, std::vector<std::string>& names) {
    std::string_view t = TrimBlank(piece);
    if (t.empty()) {
        return 0;
    }
    const std::string_view ext = pszExt == nullptr ? std::string_view() : TrimBlank(pszExt);
    if (ext.empty()) {
        names.emplace_back(t);
        return 1;
    }
    std::string key(1, '.');
    key += UpperCaseText(ext);
    key += ' ';
    const std::string_view keyBare(key.data(), key.size() - 1);

    // The upper-case form is made once for the whole stretch and searched from an offset:
    // upper-casing the rest again after every cut made a text of many names quadratic.
    const std::string upperAll = UpperCaseText(t);
    std::size_t offset = 0; // where t starts within upperAll
    int n = 0;
    for (;;) {
        const std::string_view upper(upperAll.data() + offset, t.size());
        const std::size_t pos = upper.find(key);
        if (pos == std::string_view::npos) {
            if (upper != keyBare) {
                names.emplace_back(t);
                ++n;
            }
            break;
        }
        const std::size_t cut = pos + key.size();
        const std::string_view name = TrimBlankRight(t.substr(0, cut));
        if (upper.substr(0, name.size()) != keyBare) {
            names.emplace_back(name);
            ++n;
        }
        const std::string_view rest = TrimBlankLeft(t.substr(cut));
        offset += t.size() - rest.size();
        t = rest;
        if (t.empty()) {
            break;
        }
    }
    return n;
}

void WriteFileNames(char* pszBuf, std::size_t nLen, const std::vector<std::string_view>& names) {
    if (names.empty()) {
        pszBuf[0] = '\0';
        return;
    }
    // The quote that would separate two names always ends up a zero byte, within the first
    // nLen bytes or beyond them, so the zero is written directly.
    char* p = pszBuf;
    // The names must not lie in pszBuf itself, because memcpy would overwrite those still to come.
    for (const std::string_view name : names) {
        std::memcpy(p, name.data(), name.size());
        p += name.size();
        *p++ = '\0';
    }
    // Other old text behind the last name stays: "a" "b" leaves a, zero, b, zero, zero, b, zero.
    // The count, not the buffer, tells where the names end.
    for (std::size_t i = 0; i < nLen; ++i) {
        if (pszBuf[i] == kQuote) {
            pszBuf[i] = '\0';
        }
    }
}

int ParseCommandLineFileNames(char* pszCmdLine, FileNameList& names) {
    if (pszCmdLine == nullptr) {
        return 0;
    }
    const std::size_t len = std::strlen(pszCmdLine);
    if (len == 0) {
        return 0;
    }
    for (const std::string_view piece : CommandLinePieces(std::string_view(pszCmdLine, len))) {
        names.AppendNames(piece);
    }
    // Collected only after the last append, since a growing list may move the names these views
    // point to.
    std::vector<std::string_view> views;
    views.reserve(names.Count());
    for (std::size_t i = 0; i < names.Count(); ++i) {
        views.push_back(names.Name(i));
    }
    WriteFileNames(pszCmdLine, len, views);
    return static_cast<int>(views.size());
}

int FileNameVector::AppendNames(std::string_view piece) {
    return SplitFileNames(piece, m_pszExt, m_names);
}

} // namespace zev
