/*
 * Prints sample time codes and command-line splits for comparison by eye. Each time code goes
 * through both the free function and a CTimeCode object, and one command line is split with and
 * without an expected extension.
 */
#include "demo_timecode.h"

#include <zevuraz/cmdline.h>
#include <zevuraz/timecode.h>

#include <cstdio>
#include <cstring>
#include <vector>

void ShowTimeCode(int nIndex, double dFrameRate) {
    CString layouts[3];
    for (int nMode = 0; nMode < 3; ++nMode) {
        vxTimeCodeGetString(&layouts[nMode], nIndex, dFrameRate, nMode);
    }
    CTimeCode tc;
    tc.fnSetIndex(nIndex, dFrameRate, 0);
    char szName[48];
    tc.fnGetName(szName);
    std::printf("  frame %10d at %7.3f fps:  %-14s %-14s %-11s %s\n", nIndex, dFrameRate,
                static_cast<const char*>(layouts[0]), static_cast<const char*>(layouts[1]),
                static_cast<const char*>(layouts[2]), szName);
}

void ShowCommandLineSplit(const char* pszCommandLine, const char* pszExt) {
    // The parser writes the names over its text: give it a copy.
    std::vector<char> buf(pszCommandLine, pszCommandLine + std::strlen(pszCommandLine) + 1);
    std::vector<char> ext;
    if (pszExt != nullptr) {
        // The extension is handed over as a writable copy too, terminator included.
        ext.assign(pszExt, pszExt + std::strlen(pszExt) + 1);
    }
    const int n = zevUrazandLineFileParsing(buf.data(), pszExt != nullptr ? ext.data() : nullptr);
    std::printf("  [%s] with extension %s: %d name%s\n", pszCommandLine,
                pszExt != nullptr ? pszExt : "(none)", n, n == 1 ? "" : "s");
    // The parser leaves the names back to back in the buffer, each with its own terminator, so
    // stepping past one terminator reaches the next name. The returned count ends the walk.
    const char* p = buf.data();
    for (int i = 0; i < n; ++i) {
        std::printf("    %d: [%s]\n", i + 1, p);
        p += std::strlen(p) + 1;
    }
}

void ShowTimeCodesAndCommandLine() {
    std::printf("\n%-36s%-15s%-15s%-12s%s\n", "Time codes", "layout 0", "layout 1", "layout 2",
                "fields");
    ShowTimeCode(1800, 29.97);
    ShowTimeCode(90061, 25.0);
    // 100 hours at 30 frames a second plus 59 frames, which is 1 second and 29 frames more; the
    // hours need three digits. The next sample is a negative index.
    ShowTimeCode(100 * 3600 * 30 + 59, 30.0);
    ShowTimeCode(-40, 30.0);

    std::printf("\nCommand-line file names\n");
    const char* pszLine = "\"My Clip.ext\" first take.ext Second Take.EXT notes.txt last.ext";
    ShowCommandLineSplit(pszLine, "ext");
    ShowCommandLineSplit(pszLine, nullptr);
}
