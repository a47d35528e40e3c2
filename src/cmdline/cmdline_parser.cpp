// CCmdLineParser and its export: the framework-facing side of the file name splitting.
// When memory runs out, a call gives 0 and leaves everything as it found it: the parser's
// names and the caller's buffer.
#include <zevuraz/cmdline.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/file_name_split.h"
#include "frame/export_guard.h"

namespace {

// One stretch of text split into names appended to the array; throws when memory runs
// out, with some of them appended.
int AppendTokenNames(CStringArray& arrNames, std::string_view token, const char* pszExt) {
    std::vector<std::string> names;
    const int n = zev::SplitFileNames(token, pszExt, names);
    for (const std::string& name : names) {
        arrNames.Add(CString(name.data(), static_cast<int>(name.size())));
    }
    return n;
}

// The parser's own array under the shared parse, split as fnParsingToken splits.
class ParserNames final : public zev::FileNameList {
public:
    ParserNames(CStringArray& arrNames, const char* pszExt)
        : m_arrNames(arrNames), m_pszExt(pszExt) {}

    int AppendNames(std::string_view piece) override {
        return AppendTokenNames(m_arrNames, piece, m_pszExt);
    }
    std::size_t Count() const override { return static_cast<std::size_t>(m_arrNames.GetSize()); }
    std::string_view Name(std::size_t i) const override {
        const CString& name = m_arrNames[static_cast<int>(i)];
        return {name, static_cast<std::size_t>(name.GetLength())};
    }

private:
    CStringArray& m_arrNames;
    const char* m_pszExt; // the caller's extension or null
};

// Runs work on the array; when it fails, the names it appended go again and the result
// is 0.
template <typename Work> int AllOrNothing(CStringArray& arrNames, Work&& work) noexcept {
    const int nBefore = arrNames.GetSize();
    const int n = zev::CallOrFail(-1, std::forward<Work>(work));
    if (n >= 0) {
        return n;
    }
    arrNames.SetSize(nBefore); // shrinking allocates nothing
    return 0;
}

} // namespace

CCmdLineParser::CCmdLineParser() = default;

CCmdLineParser::~CCmdLineParser() = default;

int CCmdLineParser::fnParsingToken(CString strToken, char* pszExt) {
    return AllOrNothing(m_arrFileNames, [&] {
        return AppendTokenNames(
            m_arrFileNames,
            std::string_view(strToken, static_cast<std::size_t>(strToken.GetLength())), pszExt);
    });
}

// The buffer is written only once every name is in the array, so a failure before that
// leaves it untouched.
int CCmdLineParser::fnCommandLineFileParsing(char* pszCmdLine, char* pszExt) {
    return AllOrNothing(m_arrFileNames, [&] {
        ParserNames names(m_arrFileNames, pszExt);
        return zev::ParseCommandLineFileNames(pszCmdLine, names);
    });
}

int zevUrazandLineFileParsing(char* pszCmdLine, char* pszExt) {
    CCmdLineParser parser;
    return parser.fnCommandLineFileParsing(pszCmdLine, pszExt);
}
