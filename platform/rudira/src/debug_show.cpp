// bmDebugShowBuf: a buffer as a BMP file, for a developer to look at.
#include <rudira/cbuf.h>

#include <q32base/q32base.h>

#include <handles/unique_handle.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

namespace {

// Names the folder the files go to and acts as the switch: while the variable is unset or empty,
// bmDebugShowBuf returns 0 before it looks at the buffer.
constexpr char kFolderVariable[] = "RUDIRA_DEBUG_DIR";

// Incremented before use, so the first file of a process ends in _0001. Being atomic, it gives
// calls on different threads different numbers.
std::atomic<int> s_nSequence{0};

// Closes the file, and deletes it unless the writing was completed.
class CBmpFile {
public:
    explicit CBmpFile(const char* pszPath)
        : m_pszPath(pszPath), m_file(CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~CBmpFile() {
        // The handle is closed before the delete because the file was opened with share mode 0,
        // and Windows refuses to delete it while that handle is open.
        if (m_file) {
            m_file.reset();
            if (!m_bComplete) {
                DeleteFileA(m_pszPath);
            }
        }
    }
    CBmpFile(const CBmpFile&) = delete;
    CBmpFile& operator=(const CBmpFile&) = delete;

    bool IsOpen() const { return m_file.is_valid(); }
    // A short write counts as a failure, just like an error from WriteFile.
    bool Write(const void* p, DWORD n) {
        DWORD nWritten = 0;
        return WriteFile(m_file.get(), p, n, &nWritten, nullptr) && nWritten == n;
    }
    void SetComplete() { m_bComplete = true; }

private:
    // Not copied: the caller's path must outlive this object, because the destructor may still
    // need it for the delete.
    const char* m_pszPath;
    handles::unique_hfile m_file;
    bool m_bComplete = false;
};

} // namespace

extern "C" int bmDebugShowBuf(DWORD_PTR hBuf) {
    char szFolder[MAX_PATH];
    const DWORD nFolder = GetEnvironmentVariableA(kFolderVariable, szFolder, sizeof szFolder);
    // When the value does not fit, the call returns the size it needs instead of a length, so the
    // second test rejects a folder that was never copied.
    if (nFolder == 0 || nFolder >= sizeof szFolder) {
        return 0;
    }
    int nWidth = 0, nHeight = 0, nBytesPerPixel = 0;
    if (!buf32GetWHU(hBuf, &nWidth, &nHeight, &nBytesPerPixel) ||
        (nBytesPerPixel != 3 && nBytesPerPixel != 1)) {
        return 0;
    }
    const BYTE* pBits = buf32GetBits(hBuf);
    // BMP rows are padded to 4 bytes; the file size is a 32-bit field.
    const std::uint64_t rowBytes = (std::uint64_t(nWidth) * nBytesPerPixel + 3) & ~std::uint64_t(3);
    const DWORD nPaletteBytes = nBytesPerPixel == 1 ? 256 * sizeof(RGBQUAD) : 0;
    const DWORD nHeaderBytes = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + nPaletteBytes;
    const std::uint64_t fileBytes = nHeaderBytes + rowBytes * std::uint64_t(nHeight);
    // The limit also keeps the later casts of the sizes to DWORD from losing bits.
    if (!pBits || fileBytes > 0x7FFFFFFF) {
        return 0;
    }

    // One row is reused for the whole image. Its padding is zeroed once here and not touched
    // again: 5 pixels of 3 bytes fill 15 bytes and rowBytes is 16, so the last byte stays 0.
    std::vector<BYTE> row;
    try {
        row.resize(std::size_t(rowBytes), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }

    char szPath[MAX_PATH];
    const int nPath = std::snprintf(szPath, sizeof szPath, "%s\\buf_%08llX_%04d.bmp", szFolder,
                                    static_cast<unsigned long long>(hBuf), ++s_nSequence);
    // snprintf returns the length the full text would have had, so a cut-off path is caught here
    // before a file is created under it.
    if (nPath < 0 || nPath >= int(sizeof szPath)) {
        return 0;
    }
    // From here on, an early return leaves no partial file behind, because only SetComplete at the
    // end stops the destructor from deleting it.
    CBmpFile file(szPath);
    if (!file.IsOpen()) {
        return 0;
    }

    BITMAPFILEHEADER fileHeader = {};
    fileHeader.bfType = 0x4D42; // "BM"
    fileHeader.bfSize = DWORD(fileBytes);
    // The pixels follow both headers and the palette: at 14 + 40 = 54 for 3 bytes a pixel, at 54 +
    // 1024 = 1078 for 1 byte.
    fileHeader.bfOffBits = nHeaderBytes;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = nWidth;
    info.biHeight = nHeight; // bottom-up, as BMP files usually are
    info.biPlanes = 1;
    info.biBitCount = WORD(nBytesPerPixel * 8);
    info.biCompression = BI_RGB;
    info.biSizeImage = DWORD(rowBytes * std::uint64_t(nHeight));
    info.biClrUsed = nBytesPerPixel == 1 ? 256 : 0;
    if (!file.Write(&fileHeader, sizeof fileHeader) || !file.Write(&info, sizeof info)) {
        return 0;
    }
    // One-byte pixels are written as palette indexes, and entry i is the grey of level i, so the
    // values need no conversion.
    if (nBytesPerPixel == 1) {
        RGBQUAD grey[256];
        for (int i = 0; i < 256; ++i) {
            grey[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
        }
        if (!file.Write(grey, sizeof grey)) {
            return 0;
        }
    }

    // Rows in the buffer follow each other without padding, so this step can be smaller than
    // rowBytes.
    const std::size_t stride = std::size_t(nWidth) * nBytesPerPixel;
    // The positive biHeight promises the bottom row first, so the rows are read from last to
    // first.
    for (int y = nHeight - 1; y >= 0; --y) {
        const BYTE* p = pBits + std::size_t(y) * stride;
        if (nBytesPerPixel == 3) {
            for (std::size_t i = 0; i < stride; i += 3) {
                row[i] = p[i + 2]; // BMP pixels are blue, green, red
                row[i + 1] = p[i + 1];
                row[i + 2] = p[i];
            }
        } else {
            std::copy(p, p + stride, row.begin());
        }
        if (!file.Write(row.data(), DWORD(row.size()))) {
            return 0;
        }
    }
    file.SetComplete();

    char szNote[MAX_PATH + 64];
    std::snprintf(szNote, sizeof szNote, "bmDebugShowBuf: %dx%d, %d byte(s) a pixel -> %s\n",
                  nWidth, nHeight, nBytesPerPixel, szPath);
    OutputDebugStringA(szNote);
    return 1;
}
