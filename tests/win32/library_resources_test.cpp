// The library's German resources, loaded directly and through the framework's chain.
#include "test_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loaded as a host loads it: the test calls none of its functions.
HMODULE Library() {
    // Nothing ever calls FreeLibrary for these loads. Windows returns the same handle for a module
    // that is already loaded and only raises its reference count, so handles from separate calls
    // can be compared with EXPECT_EQ.
    return LoadLibraryA("ZEVURAZ.dll");
}

std::string Direct(UINT id) {
    char buffer[512];
    // LoadStringA returns the length without the terminator, and 0 both for a missing id and for
    // an empty entry. The empty text expected for 32046 therefore cannot tell the two apart.
    const int n = LoadStringA(Library(), id, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

TEST(LibraryResources, StringTableIsCodePage1252) {
    ASSERT_NE(Library(), nullptr);
    struct Case {
        UINT id;
        const char* bytes;
    } const cases[] = {
        {32041, "Programm"},
        {32042, "Ung\xFCltige Nummer."},
        {32043, "Der Wert mu\xDF zwischen %d and %d liegen."},
        {32044, "Der Wert mu\xDF zwischen %s and %s liegen."},
        {32045, "Die Farbe wurde von einem Filter ge\xE4ndert.\n\nRGB(%d,%d,%d) => RGB(%d,%d,%d)"},
        {32046, ""},
        {32047,
         "Nicht gen\xFCgend Speicher. \nBitte erh\xF6hen oder l\xF6schen Sie die "
         "Beschr\xE4nkungseinstellungen im Speicherregister im Dialogfeld Voreinstellungen."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Direct(c.id), c.bytes) << "string " << c.id;
    }
}

TEST(LibraryResources, FrameworkChainFindsTheLibrarysStringsAndTemplate) {
    TestHostApp();
    ASSERT_NE(Library(), nullptr);
    char buffer[260];
    ASSERT_GT(AfxLoadString(32043, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Der Wert mu\xDF zwischen %d and %d liegen.");
    EXPECT_EQ(AfxLoadString(32046, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");

    CString s;
    EXPECT_TRUE(s.LoadString(32042));
    EXPECT_EQ(s, "Ung\xFCltige Nummer.");

    // The application comes first: its title is found in the test host itself.
    EXPECT_TRUE(s.LoadString(57344));
    EXPECT_EQ(s, "Testprogramm");

    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(3041), RT_DIALOG), Library());
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_TEST_EDIT_DIALOG), RT_DIALOG),
              GetModuleHandleA(nullptr));
    // An id that neither module has must give null, not the application's handle as a fallback.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(3999), RT_DIALOG), nullptr);
}

TEST(LibraryResources, ColourNoticeTemplateIsGerman) {
    // Naming the language keeps the thread's locale from choosing the template.
    const HRSRC german = FindResourceExA(Library(), RT_DIALOG, MAKEINTRESOURCEA(3041),
                                         MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
    EXPECT_NE(german, nullptr);
    // Its controls as the notice needs them.
    CDialog dlg(3041, nullptr);
    ASSERT_TRUE(dlg.Create(3041, nullptr));
    char text[128];
    GetDlgItemTextA(dlg.m_hWnd, 3052, text, sizeof text);
    // The literal is split because the c after \xE4 is a hex digit and would be read as part of
    // the escape.
    EXPECT_STREQ(text, "Diese Nachricht beim n\xE4"
                       "chsten Mal anzeigen");
    // The low four bits hold the button type; the mask drops bits such as WS_VISIBLE that share
    // the style word.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg.m_hWnd, 3052), GWL_STYLE) & 0x0F, BS_AUTOCHECKBOX);
    EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg.m_hWnd, IDOK), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    GetWindowTextA(dlg.m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "");
    // The dialog is modeless, so its window is destroyed here, before dlg goes out of scope.
    dlg.DestroyWindow();
}

} // namespace
