// CCmdLineParser and its export: the framework-facing side of the file name splitting.
#include <zevuraz/cmdline.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/file_name_split.h"

namespace {

// The parser's own array under the shared parse: every stretch goes through fnParsingToken.
class ParserNames final : public zev::FileNameList {
public:
    ParserNames(CCmdLineParser& parser, char* pszExt) : m_parser(parser), m_pszExt(pszExt) {}

    int AppendNames(std::string_view piece) override {
        return m_parser.fnParsingToken(CString(piece.data(), static_cast<int>(piece.size())),
                                       m_pszExt);
    }
    std::size_t Count() const override {
        return static_cast<std::size_t>(m_parser.m_arrFileNames.GetSize());
    }
    std::string_view Name(std::size_t i) const override {
        const CString& name = m_parser.m_arrFileNames[static_cast<int>(i)];
        return {name, static_cast<std::size_t>(name.GetLength())};
    }

private:
    CCmdLineParser& m_parser;
    char* m_pszExt; // the caller's extension or null
};

} // namespace

CCmdLineParser::CCmdLineParser() = default;

CCmdLineParser::~CCmdLineParser() = default;

int CCmdLineParser::fnParsingToken(CString strToken, char* pszExt) {
    std::vector<std::string> names;
    const int n = zev::SplitFileNames(
        std::string_view(strToken, static_cast<std::size_t>(strToken.GetLength())), pszExt, names);
    for (const std::string& name : names) {
        m_arrFileNames.Add(CString(name.data(), static_cast<int>(name.size())));
    }
    return n;
}

int CCmdLineParser::fnCommandLineFileParsing(char* pszCmdLine, char* pszExt) {
    ParserNames names(*this, pszExt);
    return zev::ParseCommandLineFileNames(pszCmdLine, names);
}

int zevUrazandLineFileParsing(char* pszCmdLine, char* pszExt) {
    CCmdLineParser parser;
    return parser.fnCommandLineFileParsing(pszCmdLine, pszExt);
}
