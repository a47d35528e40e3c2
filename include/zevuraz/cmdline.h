// SPDX-License-Identifier: Apache-2.0
// Splitting the file part of a command line into file names.
//
// The text is split at double quotes; every stretch is trimmed of white space (space, tab,
// carriage return, line feed) and, when an extension is expected, bare text is also cut
// after every ".<ext> " (the extension compared in ASCII upper case). Quoted names keep
// their spaces; stretches of white space give no name. A text of one character that is not
// a double quote (and not white space) gives that character as its one name.
//
// Threads: from any thread, each on a parser and text of its own (see <zevuraz/api.h>).
#pragma once

#include <zevuraz/api.h>

#ifdef __cplusplus
#include <framework/object.h>
#include <framework/string.h>
#include <framework/string_array.h>

class ZEV_API CCmdLineParser : public CObject {
public:
    CCmdLineParser();
    ~CCmdLineParser() override;
    CCmdLineParser(const CCmdLineParser&) = delete;
    CCmdLineParser& operator=(const CCmdLineParser&) = delete;

    // Splits pszCmdLine (writable, zero-terminated) and writes every name the parser holds,
    // each ending in a zero byte, over it from its start; returns their number. pszExt is
    // the expected extension without the dot, or null. Names accumulate over the calls on
    // one parser, and every call writes all of them: after the first call the caller's
    // buffer must have room for every name held and its zero byte, which may be more than
    // the text's length. A fresh parser never writes past the text's terminator. An empty
    // text returns 0 and stays as it is; no name found leaves a zero first byte; a null text
    // returns 0 and writes nothing.
    int fnCommandLineFileParsing(char* pszCmdLine, char* pszExt);

    // Appends the names of one stretch of text; returns how many it appended.
    int fnParsingToken(CString strToken, char* pszExt);

    CStringArray m_arrFileNames; // every name found so far, in order; owned
};

#endif

// One parse with a fresh parser, so the names never need more room than the text has.
// Exported under two names: the C++ name, which C++ callers of this header bind to, and the
// plain name, which C callers bind to and GetProcAddress finds.
ZEV_API int __cdecl zevUrazandLineFileParsing(char* pszCmdLine, char* pszExt);
