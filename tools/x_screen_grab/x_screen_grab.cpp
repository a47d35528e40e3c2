// Reads what the X server shows: a rectangle of the root window of $DISPLAY (the whole
// screen when none is given), written as a binary PPM picture.
//   x_screen_grab OUT [X Y W H]
// OUT "-" writes to standard output. Any other OUT is written as OUT.part and renamed once
// complete, so that a reader that polls for OUT never sees half a picture; on failure an
// empty OUT.failed appears instead, so that the reader need not wait for its time-out
// (Wine gives a Windows program no handle to wait on for a program of the machine). The
// rectangle is cut to the screen. Exit status 0 on success, 1 on bad arguments, 2 when the
// display or the picture cannot be had, 3 when OUT cannot be written.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
struct ImageDestroyer {
    void operator()(XImage* im) const { XDestroyImage(im); }
};

// One channel of a pixel scaled to 0..255, whatever the mask's width and place.
unsigned Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long top = mask >> shift;
    return unsigned(((pixel & mask) >> shift) * 255 / top);
}

bool ParseInt(const char* s, int* out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || v < -100000 || v > 100000)
        return false;
    *out = int(v);
    return true;
}

int Grab(int argc, char** argv) {
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: x_screen_grab OUT [X Y W H]\n");
        return 1;
    }
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "x_screen_grab: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display.get());
    XWindowAttributes attrs;
    XGetWindowAttributes(display.get(), root, &attrs);
    int x = 0, y = 0, w = attrs.width, h = attrs.height;
    if (argc == 6 && !(ParseInt(argv[2], &x) && ParseInt(argv[3], &y) && ParseInt(argv[4], &w) &&
                       ParseInt(argv[5], &h))) {
        std::fprintf(stderr, "x_screen_grab: X Y W H must be whole numbers\n");
        return 1;
    }
    const int right = std::min(x + w, attrs.width), bottom = std::min(y + h, attrs.height);
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = right - x;
    h = bottom - y;
    if (w <= 0 || h <= 0) {
        std::fprintf(stderr, "x_screen_grab: the rectangle lies off the screen\n");
        return 1;
    }
    std::unique_ptr<XImage, ImageDestroyer> image(
        XGetImage(display.get(), root, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap));
    if (!image) {
        std::fprintf(stderr, "x_screen_grab: XGetImage failed\n");
        return 2;
    }
    std::vector<unsigned char> rgb(size_t(w) * h * 3);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const unsigned long p = XGetPixel(image.get(), col, row);
            unsigned char* o = &rgb[(size_t(row) * w + col) * 3];
            o[0] = static_cast<unsigned char>(Channel(p, image->red_mask));
            o[1] = static_cast<unsigned char>(Channel(p, image->green_mask));
            o[2] = static_cast<unsigned char>(Channel(p, image->blue_mask));
        }
    }
    const std::string out = argv[1];
    const std::string part = out == "-" ? out : out + ".part";
    FILE* f = out == "-" ? stdout : std::fopen(part.c_str(), "wb");
    if (!f)
        return 3;
    const bool written = std::fprintf(f, "P6\n%d %d\n255\n", w, h) > 0 &&
                         std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    if (f == stdout)
        return std::fflush(f) == 0 && written ? 0 : 3;
    if (std::fclose(f) != 0 || !written || std::rename(part.c_str(), out.c_str()) != 0) {
        std::remove(part.c_str());
        return 3;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int status = Grab(argc, argv);
    if (status != 0 && argc >= 2 && std::string(argv[1]) != "-") {
        if (FILE* f = std::fopen((std::string(argv[1]) + ".failed").c_str(), "wb"))
            std::fclose(f);
    }
    return status;
}
