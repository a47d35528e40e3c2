// CCmdLineParser and zevUrazandLineFileParsing used from a host: the export's splits and
// buffer contents, names accumulating on one parser, and the class's members.
#include <zevuraz/cmdline.h>

#include "../core/file_name_split_cases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The text in a buffer of exactly its length and terminator, with a guard tail behind.
struct TextBuffer {
    explicit TextBuffer(const std::string& text)
        : bytes(text.begin(), text.end()), len(text.size()) {
        bytes.push_back('\0');
        // A write past the terminator would change one of these bytes, which GuardIntact then
        // reports.
        bytes.insert(bytes.end(), 8, '#');
    }
    char* data() { return bytes.data(); }
    // Includes the terminator, so zero bytes within the text and the final one are compared as
    // well.
    std::string Contents() const { return std::string(bytes.data(), len + 1); }
    bool GuardIntact() const { return std::string(bytes.data() + len + 1, 8) == "########"; }

    std::vector<char> bytes;
    std::size_t len;
};

TEST(CmdLineParser, ExportSplitsIntoTheBuffer) {
    // The expected strings carry explicit lengths because they contain zero bytes. Names move to
    // the front and the rest of the old text stays behind them: the two quoted names take 12 + 10
    // = 22 of 26 bytes, then come the old "xt" and two zeros, the first in place of the closing
    // quote. A missing or blank extension makes the whole text one name.
    const struct {
        std::string text;
        const char* pszExt;
        int nCount;
        std::string buffer;
    } cases[] = {
        {"a.ext b.ext", "ext", 2, std::string("a.ext\0b.ext\0", 12)},
        {"My File.ext Other File.ext", "ext", 2, std::string("My File.ext\0Other File.ext\0", 27)},
        {"\"My File.ext\" \"Other.ext\"", "ext", 2,
         std::string("My File.ext\0Other.ext\0xt\0\0", 26)},
        {"A.EXT b.Ext", "ext", 2, std::string("A.EXT\0b.Ext\0", 12)},
        {"readme.txt a.ext", "ext", 1, std::string("readme.txt a.ext\0", 17)},
        {"a.ext b.ext", nullptr, 1, std::string("a.ext b.ext\0", 12)},
        {"a.ext b.ext", "  ", 1, std::string("a.ext b.ext\0", 12)},
        {".ext a.ext", "ext", 1, std::string("a.ext\0.ext\0", 11)},
        {".ext", "ext", 0, std::string("\0ext\0", 5)},
        {"   ", "ext", 0, std::string("\0  \0", 4)},
        {"\"", "ext", 0, std::string("\0\0", 2)},
        {"\"a.ext", "ext", 1, std::string("a.ext\0\0", 7)},
        {"a", "ext", 1, std::string("a\0", 2)},
        {"", "ext", 0, std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        TextBuffer buf(c.text);
        // The export takes a writable extension, so each case gets its own copy, and a null in the
        // table is passed on as null.
        std::string ext = c.pszExt != nullptr ? c.pszExt : "";
        EXPECT_EQ(zevUrazandLineFileParsing(buf.data(), c.pszExt != nullptr ? ext.data() : nullptr),
                  c.nCount);
        EXPECT_EQ(buf.Contents(), c.buffer);
        EXPECT_TRUE(buf.GuardIntact());
    }
    char ext[] = "ext";
    EXPECT_EQ(zevUrazandLineFileParsing(nullptr, ext), 0);
}

TEST(CmdLineParser, ExportSplitsEveryCoreCase) {
    for (const FileNameSplitCase& c : kFileNameSplitCases) {
        SCOPED_TRACE(testing::Message()
                     << "[" << c.pszText << "] ext " << (c.pszExt ? c.pszExt : "(null)"));
        TextBuffer buf(c.pszText);
        std::string ext = c.pszExt != nullptr ? c.pszExt : "";
        EXPECT_EQ(zevUrazandLineFileParsing(buf.data(), c.pszExt != nullptr ? ext.data() : nullptr),
                  static_cast<int>(c.names.size()));
        // The names one after another, each with its zero byte; none found: a zero first byte.
        std::string expected;
        for (const std::string& name : c.names) {
            expected += name;
            expected += '\0';
        }
        if (expected.empty()) {
            expected.assign(1, '\0');
        }
        // Only the part holding the names is compared; what remains behind them is covered by the
        // cases above.
        EXPECT_EQ(buf.Contents().substr(0, expected.size()), expected);
        EXPECT_TRUE(buf.GuardIntact());
    }
}

TEST(CmdLineParser, NamesAccumulateOnOneParser) {
    static_assert(std::is_base_of_v<CObject, CCmdLineParser>);
    CCmdLineParser parser;
    EXPECT_EQ(parser.m_arrFileNames.GetSize(), 0);
    char ext[] = "ext";

    char first[] = "\"a.ext\" b.ext";
    EXPECT_EQ(parser.fnCommandLineFileParsing(first, ext), 2);
    // The two names with their zeros fill 12 of the 14 bytes; the last two are the old "t" and the
    // terminator.
    EXPECT_EQ(std::string(first, sizeof first), std::string("a.ext\0b.ext\0t\0", 14));

    // The second call writes all three names into a buffer with room for them; the text
    // itself is shorter, and each separator past it is a zero byte too.
    char second[32];
    std::memset(second, '#', sizeof second);
    std::memcpy(second, "\"c\"", 4);
    // The result counts all the names held, not just the new one. They need 6 + 6 + 2 = 14 bytes
    // although the text has only 4, so a caller that reuses a parser must provide room for every
    // name so far. The '#' at index 14 shows that writing stops there.
    EXPECT_EQ(parser.fnCommandLineFileParsing(second, ext), 3);
    EXPECT_EQ(std::string(second, 15), std::string("a.ext\0b.ext\0c\0#", 15));
    ASSERT_EQ(parser.m_arrFileNames.GetSize(), 3);
    EXPECT_STREQ(parser.m_arrFileNames[0], "a.ext");
    EXPECT_STREQ(parser.m_arrFileNames[2], "c");

    // An empty text returns 0 and leaves the buffer, though names are held.
    char empty[2] = {'\0', '#'};
    EXPECT_EQ(parser.fnCommandLineFileParsing(empty, ext), 0);
    EXPECT_EQ(empty[1], '#');
}

TEST(CmdLineParser, ParsingTokenAppendsOneStretch) {
    CCmdLineParser parser;
    char ext[] = " EXT ";
    const CString token(" x.ext Long y.ext \t");
    // Returns the number of names added by this call, where fnCommandLineFileParsing returns the
    // total. The extension matches despite its blanks and upper case.
    EXPECT_EQ(parser.fnParsingToken(token, ext), 2);
    EXPECT_STREQ(token, " x.ext Long y.ext \t") << "the token is the caller's copy";
    EXPECT_EQ(parser.fnParsingToken(CString(".ext"), ext), 0);
    EXPECT_EQ(parser.fnParsingToken(CString(), ext), 0);
    // Without an extension nothing marks the end of a name, so the whole token becomes a single
    // one.
    EXPECT_EQ(parser.fnParsingToken(CString("one name.ext two.ext"), nullptr), 1);
    ASSERT_EQ(parser.m_arrFileNames.GetSize(), 3);
    EXPECT_STREQ(parser.m_arrFileNames[0], "x.ext");
    EXPECT_STREQ(parser.m_arrFileNames[1], "Long y.ext");
    EXPECT_STREQ(parser.m_arrFileNames[2], "one name.ext two.ext");

    // Deleting through the base pointer relies on CObject's virtual destructor to destroy the
    // parser and its array.
    CObject* pObject = new CCmdLineParser;
    delete pObject;
}

} // namespace
