/*
 * Moves pixels between windows, memory and PNG files. Saving repacks the caller's rows to padded
 * 24-bit ones and encodes them through the Windows Imaging Component; reading decodes the first
 * frame to 32-bit pixels. A window is copied through GDI into a bitmap whose bits are then read
 * directly. Both readers clear the top byte of each pixel, so their images can be compared and
 * their colours counted alike. COM is set up per call, and the interface holders must be gone
 * before it is shut down.
 */
#include "demo_screenshot.h"

#include <objbase.h>
#include <wincodec.h>

#include <handles/unique_handle.h>

#include <cstring>
#include <string>
#include <unordered_set>

namespace {

// Holds one COM interface pointer and releases it.
template <class T> class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (p_)
            p_->Release();
    }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    // Hands out the raw slot for a creating call to fill. It does not release what the slot holds,
    // so use it only while the holder is empty.
    T** out() { return &p_; }

private:
    T* p_ = nullptr;
};

// COM for the calling thread for the length of one call; a thread that already has it in
// another mode keeps it, which the imaging factory accepts.
class ComScope {
public:
    ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        // S_FALSE, for a thread already initialised in the same mode, also counts as success and
        // needs its matching CoUninitialize. A failed call, such as one for a different mode, must
        // not be balanced.
        if (SUCCEEDED(hr_))
            CoUninitialize();
    }

private:
    HRESULT hr_;
};

// Converts from the ANSI code page, in which the callers' narrow paths are held. An empty result
// means the conversion failed or the path was empty; callers treat both as failure.
std::wstring Widen(const char* psz) {
    const int n = MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring w(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, psz, -1, w.data(), n);
    // The length counted the terminator because -1 was passed: "a.png" gives n = 6, and the string
    // is cut back to 5 characters.
    w.resize(size_t(n) - 1);
    return w;
}

bool CreateFactory(ComRef<IWICImagingFactory>& factory) {
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory.out())));
}

// Encodes 24-bit B, G, R rows (stride a multiple of 4) as one PNG frame.
bool WritePngFile(const BYTE* pRows, UINT width, UINT height, UINT stride,
                  const std::wstring& path) {
    ComRef<IWICImagingFactory> factory;
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    ComRef<IPropertyBag2> options;
    // SetPixelFormat may replace this with the nearest format the encoder supports. The comparison
    // after it stops the write in that case, since the rows would no longer match the format.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // The chain stops at the first failure. The frame has to be committed before the encoder, or
    // the file is not complete.
    return CreateFactory(factory) && SUCCEEDED(factory->CreateStream(stream.out())) &&
           SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
           SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) &&
           SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
           SUCCEEDED(encoder->CreateNewFrame(frame.out(), options.out())) &&
           SUCCEEDED(frame->Initialize(options.get())) &&
           SUCCEEDED(frame->SetSize(width, height)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
           IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
           SUCCEEDED(
               frame->WritePixels(height, stride, stride * height, const_cast<BYTE*>(pRows))) &&
           SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

bool EncodeBgr24(const BYTE* pRows, UINT width, UINT height, UINT stride, const char* pszPath) {
    const std::wstring path = Widen(pszPath);
    if (path.empty())
        return false;
    ComScope com;
    // The stream is closed when WritePngFile returns, so half-written remains can go.
    if (WritePngFile(pRows, width, height, stride, path))
        return true;
    DeleteFileW(path.c_str());
    return false;
}

} // namespace

bool ReadWindowPixels(HWND hWnd, PngImage* pImage) {
    RECT rc;
    if (!pImage || !IsWindow(hWnd) || !GetWindowRect(hWnd, &rc) || rc.right <= rc.left ||
        rc.bottom <= rc.top)
        return false;
    const UINT width = UINT(rc.right - rc.left), height = UINT(rc.bottom - rc.top);
    // Without RDW_INVALIDATE this paints only what is already pending; it does not force a full
    // repaint.
    RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);

    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = LONG(width);
    // A negative height makes the bitmap top-down, so its first row is the top of the window, as
    // PngImage expects.
    bi.bmiHeader.biHeight = -LONG(height);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    const auto windowDC = handles::unique_window_dc::whole_window(hWnd);
    if (!windowDC)
        return false;
    const handles::unique_hdc memDC(CreateCompatibleDC(windowDC.get()));
    const handles::unique_hbitmap dib(
        memDC ? CreateDIBSection(memDC.get(), &bi, DIB_RGB_COLORS, &pBits, nullptr, 0) : nullptr);
    // Covers a failed memory DC as well, because dib is then null too.
    if (!dib)
        return false;
    {
        const handles::unique_select_object selected(memDC.get(), dib.get());
        if (!BitBlt(memDC.get(), 0, 0, int(width), int(height), windowDC.get(), 0, 0, SRCCOPY))
            return false;
        // GDI may batch drawing calls, so the copy has to be flushed before pBits is read
        // directly.
        GdiFlush();
    }
    const DWORD* src = static_cast<const DWORD*>(pBits);
    pImage->width = width;
    pImage->height = height;
    // Rows of 32-bit pixels need no padding, so the bitmap is one run of width * height values.
    // The caller's image is first touched here, after the steps that can return false.
    pImage->pixels.assign(src, src + size_t(width) * height);
    for (DWORD& p : pImage->pixels)
        p &= 0x00FFFFFF;
    return true;
}

bool SaveImagePng(const BYTE* pBits, int nWidth, int nHeight, int nStride, int nBytesPerPixel,
                  const char* pszPath) {
    // The sign of nStride is tested before its cast to size_t, where a negative value would turn
    // huge and pass. The limit of 0x7FFF per side keeps the encoder's byte count within a UINT:
    // 98304 * 32767 = 3221127168.
    if (!pBits || !pszPath || nWidth <= 0 || nHeight <= 0 ||
        (nBytesPerPixel != 3 && nBytesPerPixel != 4) || nStride < 0 ||
        size_t(nStride) < size_t(nWidth) * size_t(nBytesPerPixel) || nWidth > 0x7FFF ||
        nHeight > 0x7FFF)
        return false;
    // Rounds the row up to a multiple of 4: a width of 5 needs 15 bytes and gets 16. The padding
    // stays zero.
    const UINT stride = (UINT(nWidth) * 3 + 3) & ~3u;
    std::vector<BYTE> bgr(size_t(stride) * UINT(nHeight), 0);
    for (int y = 0; y < nHeight; ++y) {
        const BYTE* src = pBits + size_t(y) * size_t(nStride);
        BYTE* dst = &bgr[size_t(y) * stride];
        // Copies B, G and R and steps over the fourth byte when there is one.
        for (int x = 0; x < nWidth; ++x)
            std::memcpy(dst + x * 3, src + size_t(x) * size_t(nBytesPerPixel), 3);
    }
    return EncodeBgr24(bgr.data(), UINT(nWidth), UINT(nHeight), stride, pszPath);
}

bool ReadPng(const char* pszPath, PngImage* pImage) {
    if (!pszPath || !pImage)
        return false;
    const std::wstring path = Widen(pszPath);
    if (path.empty())
        return false;
    // Declared before the interface holders so that it is destroyed after them; releasing an
    // interface after CoUninitialize would be invalid.
    ComScope com;
    ComRef<IWICImagingFactory> factory;
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> frame;
    ComRef<IWICFormatConverter> converter;
    GUID container = {};
    UINT width = 0, height = 0;
    if (!CreateFactory(factory) ||
        FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder->GetContainerFormat(&container)) ||
        !IsEqualGUID(container, GUID_ContainerFormatPng) ||
        FAILED(decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&width, &height)) ||
        width == 0 || height == 0 || FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)))
        return false;
    std::vector<DWORD> pixels(size_t(width) * height);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, UINT(pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(pixels.data()))))
        return false;
    // Drops the alpha byte, leaving 0x00RRGGBB. Transparency is discarded, not blended.
    for (DWORD& p : pixels)
        p &= 0x00FFFFFF;
    // Filled in only once decoding has succeeded, so a failed read leaves the caller's image as it
    // was.
    pImage->width = width;
    pImage->height = height;
    pImage->pixels = std::move(pixels);
    return true;
}

// Whole pixel values are compared, so this relies on the cleared top byte. An empty image gives 0.
size_t CountColours(const PngImage& image) {
    return std::unordered_set<DWORD>(image.pixels.begin(), image.pixels.end()).size();
}
