// RUDIRA.dll: CBuf's references and counts, by-value passing, the bounds of its block read,
// its drawing into a device context and the debug image file.
#include <rudira/cbuf.h>

#include <q32base/q32base.h>

#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Pixel (x, y) of a numbered 3-byte buffer: distinct in every byte position.
BYTE Numbered(int x, int y, int k) {
    // The cast keeps the low byte only, so larger sums wrap: (1, 2, 1) gives 16 + 6 + 85 + 7 =
    // 114, while (5, 4, 2) gives 269 and is stored as 13. Filling and checking both go through
    // this function, so they wrap alike.
    return BYTE(x * 16 + y * 3 + k * 85 + 7);
}

// Writes the pattern straight through the bits pointer, without any drawing call, so the reading
// and drawing tests have a source that does not depend on the code they check.
CBuf NumberedBuffer(int w, int h) {
    CBuf buf(w, h, 3);
    BYTE* p = buf32GetBits(buf.fnGetHandle());
    // Rows are packed without padding, w * 3 bytes each. In a 6 pixel wide buffer, pixel (1, 2)
    // starts at byte (2 * 6 + 1) * 3 = 39.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                p[(y * w + x) * 3 + k] = Numbered(x, y, k);
    return buf;
}

// Compares all three counters at once, so a surplus copy that is balanced by a surplus destruction
// still shows, although nLive alone would agree.
bool SameCounts(const CBufCounts& a, const CBufCounts& b) {
    return a.nLive == b.nLive && a.nCopies == b.nCopies && a.nDestroyed == b.nDestroyed;
}

// What a function that receives a CBuf by value does: takes the slot's copy over and
// destroys it before returning. Returns the buffer's references while it held the copy.
int ReceiveByValue(CBufCopy copy) {
    // The return value is computed before buf is destroyed, so the count still includes the
    // reference that came in through the slot.
    CBuf buf(copy);
    return buf32RefCount(buf.fnGetHandle());
}

// The counters are static totals that other tests in the process also move, so every expectation
// is relative to start. Handles are kept in plain variables because the reference counts are also
// asked for after an object has let go of its buffer.
TEST(CBuf, CopiesHoldReferencesAndAreCounted) {
    const CBufCounts start = CBuf::fnGetCounts();
    {
        CBuf a(4, 3, 3);
        const DWORD_PTR h = a.fnGetHandle();
        ASSERT_NE(h, 0u);
        EXPECT_EQ(buf32RefCount(h), 1);
        {
            CBuf b(a);
            EXPECT_EQ(b.fnGetHandle(), h);
            EXPECT_EQ(buf32RefCount(h), 2);
            // Two objects live on one buffer here: nLive counts CBuf objects, not buffers, hence +
            // 2 with a single handle.
            const CBufCounts c = CBuf::fnGetCounts();
            EXPECT_EQ(c.nLive, start.nLive + 2);
            EXPECT_EQ(c.nCopies, start.nCopies + 1);
        }
        EXPECT_EQ(buf32RefCount(h), 1);

        // A buffer of another size, held by this object alone, so that the assignment has
        // something to release.
        CBuf other(2, 2, 1);
        const DWORD_PTR hOther = other.fnGetHandle();
        other = a; // drops the only reference of the 2 x 2 buffer
        EXPECT_EQ(buf32RefCount(hOther), 0);
        EXPECT_EQ(buf32RefCount(h), 2);
        // Self-assignment must leave the count alone: still one reference for a and one for other.
        other = other;
        EXPECT_EQ(buf32RefCount(h), 2);

        // Three holders during the call: a, other and the received copy. Back here the count is 2
        // again, because the receiver gave its reference up.
        EXPECT_EQ(ReceiveByValue(a), 3);
        EXPECT_EQ(buf32RefCount(h), 2);
    }
    // Read after the block, when a and other are destroyed too. Only copy construction raises
    // nCopies; the two assignments above add nothing to it.
    const CBufCounts end = CBuf::fnGetCounts();
    EXPECT_EQ(end.nLive, start.nLive);
    EXPECT_EQ(end.nCopies, start.nCopies + 2);       // b and the by-value slot
    EXPECT_EQ(end.nDestroyed, start.nDestroyed + 4); // b, the received copy, other, a
}

// Passes two buffers at once, so that the log can show the order of destruction as well as the
// number. The counts are taken inside the callee, before control returns to the caller.
TEST(CBuf, ByValueSlotIsTheWordAndTheReceiverDestroysIt) {
    CBuf a(4, 3, 3), b(2, 2, 1);
    CBuf::fnLogDestructions(TRUE);
    // Taken while a and b already exist, so their own construction does not enter the differences
    // below.
    const CBufCounts start = CBuf::fnGetCounts();
    // The callee has released its copy by the time it returns, inside the call expression.
    const auto receiveTwo = [](CBufCopy first, CBufCopy second) {
        {
            // Each local takes over the reference its slot carries. The inner block ends their
            // lives before the counts are read.
            CBuf one(first);
            CBuf two(second);
            // Taking over leaves the handle readable in the slot; the slot and the object hold the
            // same word.
            EXPECT_EQ(first.fnGetHandle(), one.fnGetHandle());
        }
        return CBuf::fnGetCounts();
    };
    const CBufCounts inside = receiveTwo(a, b);
    // Two copies made and two destroyed leave nLive at its starting value. A slot that also
    // released its word would push nDestroyed beyond + 2.
    EXPECT_TRUE(SameCounts(inside, {start.nLive, start.nCopies + 2, start.nDestroyed + 2}));
    // Room for four entries although two are expected, so a surplus destruction would change the
    // returned number.
    DWORD_PTR log[4] = {};
    ASSERT_EQ(CBuf::fnGetDestroyLog(log, 4), 2);
    // two was constructed last and goes first, so b's handle is logged before a's.
    EXPECT_EQ(log[0], b.fnGetHandle()); // locals go in reverse order
    EXPECT_EQ(log[1], a.fnGetHandle());
    CBuf::fnLogDestructions(FALSE);
    EXPECT_EQ(CBuf::fnGetDestroyLog(nullptr, 0), 0);
    // Each buffer is back to its one owner: the copies released exactly what they had added.
    EXPECT_EQ(buf32RefCount(a.fnGetHandle()), 1);
    EXPECT_EQ(buf32RefCount(b.fnGetHandle()), 1);
}

// A width of 0 yields an object with handle 0 instead of a failure. Such an object must still be
// copyable and answer calls, and it must not add to the live buffers.
TEST(CBuf, RefusedSizeGivesNoBuffer) {
    const int live = buf32LiveCount();
    CBuf none(0, 5, 3);
    EXPECT_EQ(none.fnGetHandle(), 0u);
    CBuf copy(none);
    EXPECT_EQ(copy.fnGetHandle(), 0u);
    EXPECT_EQ(buf32LiveCount(), live);
    // The rectangle and the block are both valid, so the 0 can only come from the absent buffer.
    const RECT r = {0, 0, 1, 1};
    BYTE block[3] = {};
    EXPECT_EQ(none.bufGetMem(&r, block), 0);
}

// Right and bottom are exclusive: for the 6 x 5 buffer a right edge of 6 is accepted and 7 is
// refused. A rectangle that is partly outside is refused whole, not clipped.
TEST(CBuf, BufGetMemReadsOnlyRectanglesInside) {
    const CBuf buf = NumberedBuffer(6, 5);
    struct Case {
        const char* what;
        RECT r;
        int result;
    } cases[] = {
        {"whole buffer", {0, 0, 6, 5}, 1},
        {"inner block", {1, 2, 4, 5}, 1},
        {"one pixel at the far corner", {5, 4, 6, 5}, 1},
        {"past the right edge", {4, 0, 7, 2}, 0},
        {"past the bottom edge", {0, 3, 2, 6}, 0},
        {"left of the buffer", {-1, 0, 2, 2}, 0},
        {"above the buffer", {0, -1, 2, 2}, 0},
        {"empty", {2, 2, 2, 4}, 0},
        {"inverted", {3, 3, 1, 1}, 0},
        {"width past the int range", {INT_MIN, 0, INT_MAX, 1}, 0},
        {"entirely outside", {10, 10, 12, 12}, 0},
    };
    for (const Case& c : cases) {
        // Sized for the largest block, 90 bytes, plus 16 spare ones. The filler makes a write past
        // the expected end visible.
        std::vector<BYTE> block(6 * 5 * 3 + 16, 0xA5);
        EXPECT_EQ(buf.bufGetMem(&c.r, block.data()), c.result) << c.what;
        // Counts the bytes accounted for. The block is packed by the rectangle's own width, so i
        // simply runs on from row to row.
        std::size_t i = 0;
        if (c.result) {
            for (int y = c.r.top; y < c.r.bottom; ++y)
                for (int x = c.r.left; x < c.r.right; ++x)
                    for (int k = 0; k < 3; ++k, ++i)
                        ASSERT_EQ(block[i], Numbered(x, y, k)) << c.what << " at " << x << "," << y;
        }
        // Goes on where the pixel check stopped. The inner block of 3 x 3 pixels uses 27 bytes and
        // leaves 79 to check; after a refusal i is still 0 and all 106 must hold the filler.
        for (; i < block.size(); ++i)
            ASSERT_EQ(block[i], 0xA5) << c.what << ": byte " << i << " written";
    }
    BYTE block[3];
    const RECT r = {0, 0, 1, 1};
    // Either pointer may be null and is refused, each tried with the other one valid.
    EXPECT_EQ(buf.bufGetMem(nullptr, block), 0);
    EXPECT_EQ(buf.bufGetMem(&r, nullptr), 0);
}

// A memory device context on a 32-bit DIB section filled with a marker colour.
class CDibCanvas {
public:
    // Has to differ from what the tests draw, otherwise a stray pixel would pass as untouched.
    static constexpr COLORREF kMarker = RGB(1, 2, 3);
    CDibCanvas(int w, int h) : m_w(w), m_h(h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height makes the DIB top-down, with row 0 at the top.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc.reset(CreateCompatibleDC(nullptr));
        // The address of the pixels is not asked for, since the tests read them back through
        // GetPixel.
        m_bitmap.reset(CreateDIBSection(m_dc.get(), &info, DIB_RGB_COLORS, nullptr, nullptr, 0));
        // Without a selected bitmap of its own, a memory device context has only a 1 x 1
        // monochrome surface to draw on.
        m_selected = handles::unique_select_object(m_dc.get(), m_bitmap.get());
        const handles::unique_hbrush brush(CreateSolidBrush(kMarker));
        const RECT all = {0, 0, w, h};
        FillRect(m_dc.get(), &all, brush.get());
    }
    CDibCanvas(const CDibCanvas&) = delete;
    CDibCanvas& operator=(const CDibCanvas&) = delete;
    HDC DC() const { return m_dc.get(); }
    // The constructor returns nothing, so a test asks here whether the device context and the
    // bitmap were created.
    bool Ready() const { return m_dc && m_bitmap; }
    COLORREF At(int x, int y) const { return GetPixel(m_dc.get(), x, y); }
    // Every pixel outside r still holds the marker.
    void ExpectUntouchedOutside(const RECT& r) const {
        // The rectangle is half-open like any RECT, so an empty one such as {0, 0, 0, 0} excludes
        // nothing and the whole canvas is checked.
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) {
                    // A fatal assertion leaves only this method, at the first wrong pixel; the
                    // calling test goes on.
                    ASSERT_EQ(At(x, y), kMarker) << "at " << x << "," << y;
                }
    }

private:
    int m_w, m_h;
    // Torn down in reverse: the bitmap is selected out before it and the DC are deleted.
    handles::unique_hdc m_dc;
    handles::unique_hbitmap m_bitmap;
    handles::unique_select_object m_selected;
};

// Byte 0 of a pixel is red here, byte 1 green and byte 2 blue, which is the order the buffer is
// expected to be drawn in.
COLORREF NumberedColour(int x, int y) {
    return RGB(Numbered(x, y, 0), Numbered(x, y, 1), Numbered(x, y, 2));
}

TEST(CBufShow, DrawsColourPixelsUnscaled) {
    const CBuf buf = NumberedBuffer(5, 4);
    CDibCanvas canvas(12, 10);
    ASSERT_TRUE(canvas.Ready());
    // The part from (1, 1) to the buffer's edge, at (6, 3) of the canvas.
    const RECT dst = {6, 3, 10, 6};
    // With width and height 0 the source runs to the buffer's edge: from (1, 1) in 5 x 4 that is 4
    // x 3 pixels, the size of dst, so nothing is scaled.
    EXPECT_EQ(buf.fnShowImageBuf(canvas.DC(), &dst, 1, 1, nullptr, 0, 0), 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(canvas.At(6 + x, 3 + y), NumberedColour(1 + x, 1 + y)) << x << "," << y;
    canvas.ExpectUntouchedOutside(dst);

    // No rectangle: the whole buffer at (0, 0).
    CDibCanvas whole(12, 10);
    EXPECT_EQ(buf.fnShowImageBuf(whole.DC(), nullptr, 0, 0, nullptr, 0, 0), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(whole.At(x, y), NumberedColour(x, y)) << x << "," << y;
    whole.ExpectUntouchedOutside({0, 0, 5, 4});
}

TEST(CBufShow, StretchesAndDrawsMasksAsGrey) {
    CBuf mask(3, 2, 1);
    const BYTE values[6] = {0, 40, 128, 200, 254, 255};
    // One byte a pixel and no row padding, so six bytes fill both rows of three.
    std::memcpy(buf32GetBits(mask.fnGetHandle()), values, sizeof values);
    CDibCanvas canvas(8, 6);
    // Source 2 x 2 at (1, 0), doubled into (2, 1, 6, 5).
    const RECT dst = {2, 1, 6, 5};
    // The 2 x 2 source lands in a 4 x 4 rectangle, so each source pixel covers 2 x 2 canvas
    // pixels.
    EXPECT_EQ(mask.fnShowImageBuf(canvas.DC(), &dst, 1, 0, nullptr, 2, 2), 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Halving the canvas position undoes the doubling, and + 1 skips the column left of
            // the source. Canvas (3, 2) gives 1 * 3 + 1 + 1 = 5, the value 255.
            const BYTE g = values[(y / 2) * 3 + 1 + x / 2];
            ASSERT_EQ(canvas.At(2 + x, 1 + y), RGB(g, g, g)) << x << "," << y;
        }
    }
    canvas.ExpectUntouchedOutside(dst);
}

// Each case spoils one argument and leaves the others drawable. A source reaching past the buffer
// is refused, not cut: x = 2 with width 4 would need columns 2 to 5 of a buffer that has 0 to 4.
TEST(CBufShow, RefusesWhatItCannotDrawAndDrawsNothing) {
    const CBuf buf = NumberedBuffer(5, 4);
    CBuf wide(2, 2, 4), none;
    CDibCanvas canvas(8, 6);
    const RECT dst = {0, 0, 4, 4}, empty = {3, 3, 3, 5};
    struct Case {
        const char* what;
        const CBuf* pBuf;
        HDC hDC;
        const RECT* pDst;
        int x, y, w, h;
    } cases[] = {
        {"no device context", &buf, nullptr, &dst, 0, 0, 0, 0},
        {"no buffer", &none, canvas.DC(), &dst, 0, 0, 0, 0},
        {"4 bytes a pixel", &wide, canvas.DC(), &dst, 0, 0, 0, 0},
        {"source starts right of the buffer", &buf, canvas.DC(), &dst, 5, 0, 0, 0},
        {"source starts above the buffer", &buf, canvas.DC(), &dst, 0, -1, 0, 0},
        {"source wider than the buffer", &buf, canvas.DC(), &dst, 2, 0, 4, 0},
        {"source taller than the buffer", &buf, canvas.DC(), &dst, 0, 1, 0, 4},
        {"source width past the int range", &buf, canvas.DC(), &dst, 1, 0, INT_MAX, 0},
        {"empty destination", &buf, canvas.DC(), &empty, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pBuf->fnShowImageBuf(c.hDC, c.pDst, c.x, c.y, nullptr, c.w, c.h), 0) << c.what;
    }
    // All cases share one canvas, and the empty rectangle has every pixel of it checked.
    canvas.ExpectUntouchedOutside({0, 0, 0, 0});
}

TEST(CBufShow, SelectsThePaletteOnlyForTheDrawing) {
    const CBuf buf = NumberedBuffer(2, 2);
    CDibCanvas canvas(4, 4);
    // LOGPALETTE declares room for one entry only, so this struct repeats its layout with two.
    struct {
        WORD version = 0x300, count = 2;
        PALETTEENTRY entries[2] = {{10, 20, 30, 0}, {200, 100, 50, 0}};
    } log;
    // Declared after the canvas and so deleted before it; by then the palette must no longer be
    // selected into the device context.
    const handles::unique_hpalette palette(CreatePalette(reinterpret_cast<LOGPALETTE*>(&log)));
    ASSERT_TRUE(palette);
    const HPALETTE hPalette = palette.get();
    const HGDIOBJ hBefore = GetCurrentObject(canvas.DC(), OBJ_PAL);
    EXPECT_EQ(buf.fnShowImageBuf(canvas.DC(), nullptr, 0, 0, hPalette, 0, 0), 1);
    EXPECT_EQ(GetCurrentObject(canvas.DC(), OBJ_PAL), hBefore);
    // A true-colour surface keeps the buffer's colours whatever the palette holds.
    EXPECT_EQ(canvas.At(1, 1), NumberedColour(1, 1));
}

std::string TempFolder() {
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    // The process id keeps test programs that run side by side out of each other's folder.
    // GetTempPathA ends its result with a backslash, so none is added.
    std::string folder =
        std::string(szTemp) + "rudira_debug_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::vector<std::string> BmpFiles(const std::string& folder) {
    std::vector<std::string> files;
    WIN32_FIND_DATAA data;
    const HANDLE hFind = FindFirstFileA((folder + "\\*.bmp").c_str(), &data);
    // With no match, or no such folder, the search gives an invalid handle and the list stays
    // empty. Otherwise the first name is already in data, hence the do loop.
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            files.push_back(folder + "\\" + data.cFileName);
        } while (FindNextFileA(hFind, &data));
        FindClose(hFind);
    }
    return files;
}

std::vector<BYTE> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, which the callers' size checks catch.
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

class DebugShow : public ::testing::Test {
protected:
    void SetUp() override { folder = TempFolder(); }
    // RemoveDirectoryA only removes an empty folder, so the pictures go first. The variable
    // belongs to the whole process and is cleared so that later tests start without it.
    void TearDown() override {
        for (const std::string& f : BmpFiles(folder))
            DeleteFileA(f.c_str());
        RemoveDirectoryA(folder.c_str());
        SetEnvironmentVariableA("RUDIRA_DEBUG_DIR", nullptr);
    }
    std::string folder;
};

TEST_F(DebugShow, NothingWithoutTheVariable) {
    // Cleared here as well, since the process may have inherited the variable from its
    // environment.
    SetEnvironmentVariableA("RUDIRA_DEBUG_DIR", nullptr);
    const CBuf buf = NumberedBuffer(3, 2);
    EXPECT_EQ(bmDebugShowBuf(buf.fnGetHandle()), 0);
    SetEnvironmentVariableA("RUDIRA_DEBUG_DIR", folder.c_str());
    // Now the folder is set and the handle is 0, so each of the two conditions is seen to stop the
    // output alone.
    EXPECT_EQ(bmDebugShowBuf(0), 0);
    EXPECT_TRUE(BmpFiles(folder).empty());
}

TEST_F(DebugShow, ColourBufferAsA24BitFile) {
    SetEnvironmentVariableA("RUDIRA_DEBUG_DIR", folder.c_str());
    const CBuf buf = NumberedBuffer(3, 2);
    ASSERT_EQ(bmDebugShowBuf(buf.fnGetHandle()), 1);
    const std::vector<std::string> files = BmpFiles(folder);
    ASSERT_EQ(files.size(), 1u);
    const std::vector<BYTE> bmp = ReadFile(files[0]);
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    // Guards the two copies below against a short file.
    ASSERT_GE(bmp.size(), sizeof fh + sizeof ih);
    std::memcpy(&fh, bmp.data(), sizeof fh);
    // Copied, not cast: the file header has 14 bytes, so the info header is not aligned in the
    // file.
    std::memcpy(&ih, bmp.data() + sizeof fh, sizeof ih);
    EXPECT_EQ(fh.bfType, 0x4D42);
    EXPECT_EQ(fh.bfSize, bmp.size());
    EXPECT_EQ(ih.biWidth, 3);
    EXPECT_EQ(ih.biHeight, 2);
    EXPECT_EQ(ih.biBitCount, 24);
    // Rows of 9 bytes padded to 12, bottom row first, blue-green-red.
    ASSERT_EQ(bmp.size(), fh.bfOffBits + 2 * 12);
    for (int fileRow = 0; fileRow < 2; ++fileRow) {
        // The file's first row is the image's last: fileRow 0 holds y = 1.
        const int y = 1 - fileRow;
        const BYTE* row = bmp.data() + fh.bfOffBits + fileRow * 12;
        for (int x = 0; x < 3; ++x)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(row[x * 3 + k], Numbered(x, y, 2 - k)) << x << "," << y << "," << k;
        // The OR is 0 only if all three padding bytes are 0.
        EXPECT_EQ(row[9] | row[10] | row[11], 0);
    }
}

TEST_F(DebugShow, MaskAsAGreyFile) {
    SetEnvironmentVariableA("RUDIRA_DEBUG_DIR", folder.c_str());
    CBuf mask(5, 1, 1);
    const BYTE values[5] = {0, 1, 127, 128, 255};
    std::memcpy(buf32GetBits(mask.fnGetHandle()), values, sizeof values);
    ASSERT_EQ(bmDebugShowBuf(mask.fnGetHandle()), 1);
    ASSERT_EQ(bmDebugShowBuf(mask.fnGetHandle()), 1); // a second file beside the first
    // The order of the list does not matter, since both files come from the same mask.
    const std::vector<std::string> files = BmpFiles(folder);
    ASSERT_EQ(files.size(), 2u);
    const std::vector<BYTE> bmp = ReadFile(files[0]);
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    // 1024 bytes are the palette, 256 entries of 4 bytes each.
    ASSERT_GE(bmp.size(), sizeof fh + sizeof ih + 1024);
    std::memcpy(&fh, bmp.data(), sizeof fh);
    std::memcpy(&ih, bmp.data() + sizeof fh, sizeof ih);
    EXPECT_EQ(ih.biBitCount, 8);
    const BYTE* palette = bmp.data() + sizeof fh + sizeof ih;
    // Entry i must be the grey i, so that the mask's bytes can be stored as indices unchanged.
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(palette[4 * i] == i && palette[4 * i + 1] == i && palette[4 * i + 2] == i);
    // The row of 5 bytes is padded to 8; only the 5 are compared below.
    ASSERT_EQ(bmp.size(), fh.bfOffBits + 8u);
    EXPECT_EQ(0, std::memcmp(bmp.data() + fh.bfOffBits, values, 5));
}

} // namespace
