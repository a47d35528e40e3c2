// The splitting cases, run through the core parse natively and through the library's
// export under Wine: the same table checks the code that ships.
#pragma once

#include <string>
#include <vector>

struct FileNameSplitCase {
    const char* pszText;
    const char* pszExt; // null: no extension
    std::vector<std::string> names;
};

inline const FileNameSplitCase kFileNameSplitCases[] = {
    {"a.ext b.ext", "ext", {"a.ext", "b.ext"}},
    {"My File.ext Other File.ext", "ext", {"My File.ext", "Other File.ext"}},
    {"\"My File.ext\" \"Other.ext\"", "ext", {"My File.ext", "Other.ext"}},
    {"A.EXT b.Ext", "ext", {"A.EXT", "b.Ext"}},
    {"a.ext b.ext", "EXT", {"a.ext", "b.ext"}},
    {"readme.txt a.ext", "ext", {"readme.txt a.ext"}},
    {"a.ext b.ext", nullptr, {"a.ext b.ext"}},
    {"a.ext b.ext", "", {"a.ext b.ext"}},
    {"a.ext b.ext", " \t", {"a.ext b.ext"}},
    {"a.ext b.ext", " ext ", {"a.ext", "b.ext"}},
    {".ext a.ext", "ext", {"a.ext"}},
    {".ext", "ext", {}},
    {".EXT ", "ext", {}},
    {"a.ext  .ext b.ext", "ext", {"a.ext", "b.ext"}},
    {"   ", "ext", {}},
    {" \t\r\n", nullptr, {}},
    {"\"", "ext", {}},
    {"\"\"", "ext", {}},
    {"\"a.ext", "ext", {"a.ext"}},
    {"a.ext\"", "ext", {"a.ext"}},
    {"a", "ext", {"a"}},
    {"a", nullptr, {"a"}},
    {" ", "ext", {}},
    {"\ta.ext\r\n", "ext", {"a.ext"}},
    {"a.extb.ext c.ext", "ext", {"a.extb.ext", "c.ext"}},
    {"a.ext\tb.ext", "ext", {"a.ext\tb.ext"}},
    {"x.ext \"Long Name.ext\" y z.ext", "ext", {"x.ext", "Long Name.ext", "y z.ext"}},
    {"\"x.ext y.ext\"", "ext", {"x.ext", "y.ext"}},
    {"\"x.ext y.ext\"", nullptr, {"x.ext y.ext"}},
    {"a\"b\"c", nullptr, {"a", "b", "c"}},
    {"\"a\" \"b\" ", nullptr, {"a", "b"}},
    // Only a-z have an upper case, as in the framework's strings: an accented letter
    // (0xE4 a umlaut, 0xC4 its capital) matches itself alone.
    {"\xE4.\xE4XT b.\xE4xt", "\xE4xt", {"\xE4.\xE4XT", "b.\xE4xt"}},
    {"\xC4.\xC4XT b.\xE4xt", "\xE4xt", {"\xC4.\xC4XT b.\xE4xt"}},
    // Vertical tab and form feed are not blanks to the framework.
    {"\va.ext\f", "ext", {"\va.ext\f"}},
};
