// Every DLL we ship carries the project's version in a German version resource.
#include <windows.h>

#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the table behind the first test. The file name both locates the DLL and must equal
// its OriginalFilename string exactly, case included, while descriptionPart need only occur
// somewhere in FileDescription.
struct Shipped {
    const char* file;
    const char* descriptionPart; // in code page 1252
};

// The first literal is split because a hex escape takes in every hex digit after it, so the b and
// e of "berblenden" would otherwise join \xDC.
const Shipped kShipped[] = {
    {"ZEVURAZ.dll", "\xDC"
                    "berblenden"},
    {"winframe.dll", "Fensterrahmenwerk"},
    {"q32Comm.dll", "Fehlerinformation"},
    {"q32Base.dll", "Bildpuffer"},
    {"RUDIRA.dll", "CBuf"},
};

// Returns an empty vector when the size query or the read fails, so callers must test for that
// before querying the block.
std::vector<BYTE> VersionBlock(const char* file) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &handle);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoA(file, 0, size, block.data()))
        block.clear();
    return block;
}

// The path's 040704E4 is language 0x0407 followed by code page 0x04E4, which is 1252. A failed
// lookup yields "<missing>", so the comparison fails with readable text.
std::string StringValue(std::vector<BYTE>& block, const char* name) {
    char* text = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040704E4\\") + name;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) ||
        !text)
        return "<missing>";
    return text;
}

TEST(VersionInfo, EveryShippedDllNamesTheProjectVersionInGerman) {
    for (const Shipped& dll : kShipped) {
        SCOPED_TRACE(dll.file);
        std::vector<BYTE> block = VersionBlock(dll.file);
        ASSERT_FALSE(block.empty());

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        // The returned pointer points into block, which must therefore outlive it.
        ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
        ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        // MAKELONG takes the low word first, so version 2.5 would give 0x00020005.
        EXPECT_EQ(fixed->dwFileVersionMS, DWORD(MAKELONG(ZEV_VERSION_MINOR, ZEV_VERSION_MAJOR)));
        EXPECT_EQ(fixed->dwFileVersionLS, DWORD(MAKELONG(0, ZEV_VERSION_PATCH)));
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));

        WORD* translation = nullptr;
        ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                                   reinterpret_cast<void**>(&translation), &length));
        // The length is in bytes, so 4 means exactly one pair of language and code page.
        ASSERT_EQ(length, 4u);
        EXPECT_EQ(translation[0], 0x0407); // German (Germany)
        EXPECT_EQ(translation[1], 1252);

        EXPECT_EQ(StringValue(block, "FileVersion"), ZEV_VERSION_TEXT);
        EXPECT_EQ(StringValue(block, "ProductVersion"), ZEV_VERSION_TEXT);
        EXPECT_EQ(StringValue(block, "ProductName"), "ZEVURAZ");
        EXPECT_EQ(StringValue(block, "OriginalFilename"), dll.file);
        EXPECT_NE(StringValue(block, "FileDescription").find(dll.descriptionPart),
                  std::string::npos)
            << StringValue(block, "FileDescription");
    }
}

// The version resource sits beside the library's own German resources without hiding them.
TEST(VersionInfo, LibraryStringsStillLoad) {
    const handles::unique_hmodule lib(LoadLibraryA("ZEVURAZ.dll"));
    ASSERT_TRUE(lib);
    char text[64] = "";
    // LoadStringA returns the number of characters copied, or 0 if the string is not found.
    EXPECT_GT(LoadStringA(lib.get(), 32041, text, sizeof text), 0);
    EXPECT_STREQ(text, "Programm");
}

} // namespace
