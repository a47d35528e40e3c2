// CCmdLineParser and its export: the framework-facing side of the file name splitting.
#include <zevuraz/cmdline.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/file_name_split.h"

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
    if (pszCmdLine == nullptr) {
        return 0;
    }
    const std::size_t len = std::strlen(pszCmdLine);
    if (len == 0) {
        return 0;
    }
    for (const std::string_view piece : zev::CommandLinePieces(std::string_view(pszCmdLine, len))) {
        fnParsingToken(CString(piece.data(), static_cast<int>(piece.size())), pszExt);
    }
    const int count = m_arrFileNames.GetSize();
    std::vector<std::string_view> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CString& name = m_arrFileNames[i];
        names.emplace_back(name, static_cast<std::size_t>(name.GetLength()));
    }
    zev::WriteFileNames(pszCmdLine, len, names);
    return count;
}

int zevUrazandLineFileParsing(char* pszCmdLine, char* pszExt) {
    CCmdLineParser parser;
    return parser.fnCommandLineFileParsing(pszCmdLine, pszExt);
}
