// Splitting the file part of a command line into file names: double quotes delimit the
// pieces, white space around a piece is dropped, and with an expected extension bare text
// is also cut after every "<.ext><space>".
//
// Texts are code page 1252 bytes. White space and letter case follow the window
// framework's string rules: blanks are space, tab, carriage return and line feed, and only
// a-z have an upper case (accented letters compare as they are). Names keep the case they
// were typed in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

bool IsBlankByte(char c);
std::string_view TrimBlank(std::string_view text);
std::string_view TrimBlankLeft(std::string_view text);
std::string_view TrimBlankRight(std::string_view text);

char UpperCaseAscii(char c);

// The stretches of text handed on for splitting: before the first quote, between each two
// consecutive quotes, and after the last. A text of one character that is not a quote is
// one stretch of its own (it names a file like any longer text).
std::vector<std::string_view> CommandLinePieces(std::string_view text);

// Appends the names of one stretch to names and returns how many it appended. pszExt is
// the expected extension without the dot; null, empty or blank means none.
int SplitFileNames(std::string_view piece, const char* pszExt, std::vector<std::string>& names);

// Writes the names one after another, each ending in a zero byte, from the start of
// pszBuf, then turns every double quote left within the first nLen bytes into a zero byte.
// No names: only pszBuf[0] becomes zero. The caller guarantees room for every name and its
// zero.
void WriteFileNames(char* pszBuf, std::size_t nLen, const std::vector<std::string_view>& names);

// The names a parse appends to and writes out, bound to the expected extension: the
// library's parser keeps them in its framework string array, tests and fuzzers in a vector.
class FileNameList {
public:
    // Splits one stretch of text and appends its names; returns how many it appended.
    virtual int AppendNames(std::string_view piece) = 0;
    virtual std::size_t Count() const = 0;
    virtual std::string_view Name(std::size_t i) const = 0;

protected:
    ~FileNameList() = default;
};

// One whole parse of pszCmdLine (zero-terminated, also the output) into names, which may
// hold the names of earlier parses: appends the new names, writes all of them and returns
// how many there are. An empty text gives 0 and stays as it is; a null text gives 0.
int ParseCommandLineFileNames(char* pszCmdLine, FileNameList& names);

// A FileNameList over a vector of strings, splitting with SplitFileNames.
class FileNameVector final : public FileNameList {
public:
    FileNameVector(std::vector<std::string>& names, const char* pszExt)
        : m_names(names), m_pszExt(pszExt) {}
    int AppendNames(std::string_view piece) override;
    std::size_t Count() const override { return m_names.size(); }
    std::string_view Name(std::size_t i) const override { return m_names[i]; }

private:
    std::vector<std::string>& m_names; // not owned
    const char* m_pszExt;              // expected extension or null; not owned
};

} // namespace zev
