#include "cmdline/file_name_split.h"

#include "file_name_split_cases.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// Runs one fresh parse in a buffer exactly as long as the text (plus a guard tail) and
// checks that the buffer holds the returned names, each zero-terminated.
Names Parse(const std::string& text, const char* pszExt, std::string* pBuffer = nullptr) {
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    buf.insert(buf.end(), 8, '#');
    Names names;
    zev::FileNameVector list(names, pszExt);
    const int n = zev::ParseCommandLineFileNames(buf.data(), list);
    EXPECT_EQ(n, static_cast<int>(names.size()));
    const char* p = buf.data();
    for (const std::string& name : names) {
        EXPECT_STREQ(p, name.c_str());
        p += name.size() + 1;
    }
    for (std::size_t i = text.size() + 1; i < buf.size(); ++i) {
        EXPECT_EQ(buf[i], '#') << "written past the terminator at " << i;
    }
    if (pBuffer != nullptr) {
        pBuffer->assign(buf.data(), text.size() + 1);
    }
    return names;
}

TEST(FileNameSplit, Cases) {
    for (const FileNameSplitCase& c : kFileNameSplitCases) {
        SCOPED_TRACE(testing::Message()
                     << "[" << c.pszText << "] ext " << (c.pszExt ? c.pszExt : "(null)"));
        EXPECT_EQ(Parse(c.pszText, c.pszExt), c.names);
    }
}

TEST(FileNameSplit, BufferBytes) {
    const struct {
        std::string text;
        std::string buffer; // the text's bytes and its terminator after the parse
    } cases[] = {
        {"a.ext b.ext", std::string("a.ext\0b.ext\0", 12)},
        // Quotes left over behind the names become zero bytes as well.
        {"\"a.ext\"", std::string("a.ext\0\0\0", 8)},
        {"\"My File.ext\" \"Other.ext\"", std::string("My File.ext\0Other.ext\0xt\0\0", 26)},
        // No names: only the first byte changes.
        {"   ", std::string("\0  \0", 4)},
        {"\"\"", std::string("\0\"\0", 3)},
        {"", std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        std::string buffer;
        Parse(c.text, "ext", &buffer);
        EXPECT_EQ(buffer, c.buffer) << "[" << c.text << "]";
    }
}

TEST(FileNameSplit, EmptyAndNullTextsWriteNothing) {
    char buf[4] = {'\0', '#', '#', '#'};
    Names names{"held.ext"};
    zev::FileNameVector list(names, "ext");
    EXPECT_EQ(zev::ParseCommandLineFileNames(buf, list), 0);
    EXPECT_EQ(std::string(buf, 4), std::string("\0###", 4));
    EXPECT_EQ(zev::ParseCommandLineFileNames(nullptr, list), 0);
    EXPECT_EQ(names, Names{"held.ext"});
}

TEST(FileNameSplit, NamesAccumulateOverParses) {
    Names names;
    zev::FileNameVector list(names, "ext");
    char first[] = "a.ext";
    EXPECT_EQ(zev::ParseCommandLineFileNames(first, list), 1);

    // The second text is shorter than both names: every separator becomes a zero byte,
    // beyond the text's own length too.
    char second[16];
    std::memset(second, '#', sizeof second);
    std::memcpy(second, "\"b\"", 4);
    EXPECT_EQ(zev::ParseCommandLineFileNames(second, list), 2);
    EXPECT_EQ(std::string(second, 9), std::string("a.ext\0b\0#", 9));
    EXPECT_EQ(names, (Names{"a.ext", "b"}));
}

TEST(FileNameSplit, Pieces) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(zev::CommandLinePieces("a\"b c\" d"), (Pieces{"a", "b c", " d"}));
    EXPECT_EQ(zev::CommandLinePieces("\"a\""), (Pieces{"", "a"}));
    EXPECT_EQ(zev::CommandLinePieces("x"), (Pieces{"x"}));
    EXPECT_EQ(zev::CommandLinePieces("\""), (Pieces{""}));
    EXPECT_EQ(zev::CommandLinePieces("ab"), (Pieces{"ab"}));
    EXPECT_EQ(zev::CommandLinePieces(""), Pieces{});
}

} // namespace
