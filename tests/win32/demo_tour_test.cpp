// The demo host's scripted tour, run as the README's demo command runs it: it must end by
// itself with exit code 0 and leave real pictures of its windows behind.
#include "demo_screenshot.h"

#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ProgramFolder() {
    char sz[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, sz, MAX_PATH);
    std::string dir = sz;
    return dir.erase(dir.find_last_of("\\/") + 1);
}

TEST(DemoTour, EndsByItselfAndLeavesItsPictures) {
    std::string command = "\"";
    command += ProgramFolder();
    command += "demo_host.exe\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi));
    const handles::unique_handle process(pi.hProcess), thread(pi.hThread);
    const DWORD waited = WaitForSingleObject(process.get(), 90000);
    DWORD code = 0xDEAD;
    GetExitCodeProcess(process.get(), &code);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.get(), 2);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the tour did not end within 90 s";
    EXPECT_EQ(code, 0u);

    // Sizes the demo promises: its main frame is 720 x 480, the composited image 160 x 100.
    struct Expected {
        const char* name;
        UINT width, height;
    };
    const Expected expected[] = {
        {"main_window.png", 720, 480},    {"main_window_start.png", 720, 480},
        {"composited.png", 160, 100},     {"message_box_1.png", 0, 0},
        {"message_box_3.png", 0, 0},      {"settings_dialog.png", 0, 0},
        {"colour_notice_ntsc.png", 0, 0}, {"colour_notice_pal.png", 0, 0},
    };
    std::string pictures = ProgramFolder();
    pictures += "..\\demo\\";
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        PngImage png;
        ASSERT_TRUE(ReadPng((pictures + e.name).c_str(), &png));
        if (e.width != 0) {
            EXPECT_EQ(png.width, e.width);
            EXPECT_EQ(png.height, e.height);
        } else {
            // A box or dialog: smaller than the screen, larger than its caption.
            EXPECT_GT(png.width, 100u);
            EXPECT_GT(png.height, 60u);
            EXPECT_LT(png.width, 1280u);
        }
        EXPECT_GT(CountColours(png), 1u);
    }
}

} // namespace
