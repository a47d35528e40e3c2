// Reads what the X server shows: a rectangle of the root window of $DISPLAY (the whole
// screen when none is given), written as a binary PPM picture; or the words that rectangles
// of the screen show, read by tesseract (German).
//   x_screen_grab OUT [X Y W H]
//   x_screen_grab --words OUT X Y W H [X Y W H ...]
// OUT "-" writes to standard output. Any other OUT is written as OUT.part and renamed once
// complete, so that a reader that polls for OUT never sees half a picture; on failure an
// empty OUT.failed appears instead, so that the reader need not wait for its time-out
// (Wine gives a Windows program no handle to wait on for a program of the machine). The
// rectangle is cut to the screen. Exit status 0 on success, 1 on bad arguments, 2 when the
// display or the picture cannot be had, 3 when OUT cannot be written, 4 when tesseract
// fails.
//
// --words writes one line of UTF-8 text for each rectangle, in their order: the words read
// inside it, single spaces between them, an empty line where none were read. The rectangles
// are cut out, made dark on light, enlarged three times (the system's 8-point texts are too
// small for the reader) and stacked into one picture, which tesseract reads once; each word
// belongs to the rectangle its box lies in.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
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

struct Rect {
    int x, y, w, h;
};

// 8-bit RGB, row after row.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

// The rectangle cut to the screen; false when nothing of it is on the screen.
bool CutToScreen(const XWindowAttributes& attrs, Rect* r) {
    const int right = std::min(r->x + r->w, attrs.width),
              bottom = std::min(r->y + r->h, attrs.height);
    r->x = std::max(r->x, 0);
    r->y = std::max(r->y, 0);
    r->w = right - r->x;
    r->h = bottom - r->y;
    return r->w > 0 && r->h > 0;
}

bool GrabRect(Display* display, Window root, const Rect& r, Picture* out) {
    std::unique_ptr<XImage, ImageDestroyer> image(
        XGetImage(display, root, r.x, r.y, unsigned(r.w), unsigned(r.h), AllPlanes, ZPixmap));
    if (!image)
        return false;
    out->w = r.w;
    out->h = r.h;
    out->rgb.resize(size_t(r.w) * r.h * 3);
    for (int row = 0; row < r.h; ++row) {
        for (int col = 0; col < r.w; ++col) {
            const unsigned long p = XGetPixel(image.get(), col, row);
            unsigned char* o = &out->rgb[(size_t(row) * r.w + col) * 3];
            o[0] = static_cast<unsigned char>(Channel(p, image->red_mask));
            o[1] = static_cast<unsigned char>(Channel(p, image->green_mask));
            o[2] = static_cast<unsigned char>(Channel(p, image->blue_mask));
        }
    }
    return true;
}

bool ParseRects(int argc, char** argv, std::vector<Rect>* rects) {
    if (argc <= 0 || argc % 4 != 0)
        return false;
    for (int i = 0; i < argc; i += 4) {
        Rect r;
        if (!(ParseInt(argv[i], &r.x) && ParseInt(argv[i + 1], &r.y) &&
              ParseInt(argv[i + 2], &r.w) && ParseInt(argv[i + 3], &r.h)))
            return false;
        rects->push_back(r);
    }
    return true;
}

// Writes data to OUT (or standard output for "-") whole or not at all.
int WriteOut(const std::string& out, const std::string& header, const unsigned char* data,
             size_t n) {
    const std::string part = out == "-" ? out : out + ".part";
    FILE* f = out == "-" ? stdout : std::fopen(part.c_str(), "wb");
    if (!f)
        return 3;
    const bool written = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
                         std::fwrite(data, 1, n, f) == n;
    if (f == stdout)
        return std::fflush(f) == 0 && written ? 0 : 3;
    if (std::fclose(f) != 0 || !written || std::rename(part.c_str(), out.c_str()) != 0) {
        std::remove(part.c_str());
        return 3;
    }
    return 0;
}

int Grab(Display* display, Window root, const XWindowAttributes& attrs, int argc, char** argv) {
    Rect r = {0, 0, attrs.width, attrs.height};
    std::vector<Rect> rects;
    if (argc == 6) {
        if (!ParseRects(4, argv + 2, &rects)) {
            std::fprintf(stderr, "x_screen_grab: X Y W H must be whole numbers\n");
            return 1;
        }
        r = rects[0];
    }
    if (!CutToScreen(attrs, &r)) {
        std::fprintf(stderr, "x_screen_grab: the rectangle lies off the screen\n");
        return 1;
    }
    Picture picture;
    if (!GrabRect(display, root, r, &picture)) {
        std::fprintf(stderr, "x_screen_grab: XGetImage failed\n");
        return 2;
    }
    const std::string header = "P6\n" + std::to_string(r.w) + " " + std::to_string(r.h) + "\n255\n";
    return WriteOut(argv[1], header, picture.rgb.data(), picture.rgb.size());
}

constexpr int kScale = 3;   // texts of 8 to 11 pixels become 24 to 33
constexpr int kMargin = 12; // white around each cut-out, so that no two touch

// The cut-out as the reader wants it: grey, dark text on a white ground (a caption's white
// on blue is turned over), its contrast stretched, enlarged bilinearly. The ground is the
// median grey; the text is what lies far from it, lighter or darker.
void AppendReadable(const Picture& in, int width, std::vector<unsigned char>* stack) {
    std::vector<float> grey(size_t(in.w) * in.h);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = 0.299f * in.rgb[i * 3] + 0.587f * in.rgb[i * 3 + 1] + 0.114f * in.rgb[i * 3 + 2];
    std::vector<float> sorted = grey;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    float ground = sorted[sorted.size() / 2];
    size_t lighter = 0, darker = 0;
    for (float g : grey) {
        lighter += g > ground + 40;
        darker += g < ground - 40;
    }
    if (lighter > darker) {
        for (float& g : grey)
            g = 255 - g;
        ground = 255 - ground;
    }
    const float ink = *std::min_element(grey.begin(), grey.end());
    const float range = std::max(ground - ink, 1.0f);
    for (float& g : grey)
        g = std::clamp((g - ink) * 255 / range, 0.0f, 255.0f);
    const int h = in.h * kScale + 2 * kMargin;
    const size_t top = stack->size();
    stack->resize(top + size_t(h) * width, 255);
    for (int y = 0; y < in.h * kScale; ++y) {
        const float fy = std::max((y + 0.5f) / kScale - 0.5f, 0.0f);
        const int y0 = int(fy), y1 = std::min(y0 + 1, in.h - 1);
        const float ay = fy - float(y0);
        for (int x = 0; x < in.w * kScale; ++x) {
            const float fx = std::max((x + 0.5f) / kScale - 0.5f, 0.0f);
            const int x0 = int(fx), x1 = std::min(x0 + 1, in.w - 1);
            const float ax = fx - float(x0);
            const float v =
                (grey[size_t(y0) * in.w + x0] * (1 - ax) + grey[size_t(y0) * in.w + x1] * ax) *
                    (1 - ay) +
                (grey[size_t(y1) * in.w + x0] * (1 - ax) + grey[size_t(y1) * in.w + x1] * ax) * ay;
            (*stack)[top + size_t(y + kMargin) * width + x + kMargin] =
                static_cast<unsigned char>(v + 0.5f);
        }
    }
}

// tesseract's TSV: level, page, block, paragraph, line, word, left, top, width, height,
// confidence, text. Words are level 5.
struct Word {
    int block, par, line, left, top, height;
    std::string text;
};

std::vector<Word> ParseTsv(const std::string& tsv) {
    std::vector<Word> words;
    std::istringstream in(tsv);
    std::string row;
    while (std::getline(in, row)) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream fields(row);
        while (std::getline(fields, cell, '\t'))
            cells.push_back(cell);
        if (cells.size() < 12 || cells[0] != "5")
            continue;
        Word w;
        w.block = std::atoi(cells[2].c_str());
        w.par = std::atoi(cells[3].c_str());
        w.line = std::atoi(cells[4].c_str());
        w.left = std::atoi(cells[6].c_str());
        w.top = std::atoi(cells[7].c_str());
        w.height = std::atoi(cells[9].c_str());
        w.text = cells[11];
        while (!w.text.empty() && (w.text.back() == '\r' || w.text.back() == ' '))
            w.text.pop_back();
        if (!w.text.empty())
            words.push_back(w);
    }
    return words;
}

int ReadWords(Display* display, Window root, const XWindowAttributes& attrs, int argc,
              char** argv) {
    std::vector<Rect> rects;
    if (argc < 7 || !ParseRects(argc - 3, argv + 3, &rects)) {
        std::fprintf(stderr, "usage: x_screen_grab --words OUT X Y W H [X Y W H ...]\n");
        return 1;
    }
    std::vector<Picture> pictures(rects.size());
    int width = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (!CutToScreen(attrs, &rects[i])) {
            std::fprintf(stderr, "x_screen_grab: rectangle %zu lies off the screen\n", i + 1);
            return 1;
        }
        if (!GrabRect(display, root, rects[i], &pictures[i])) {
            std::fprintf(stderr, "x_screen_grab: XGetImage failed\n");
            return 2;
        }
        width = std::max(width, rects[i].w * kScale + 2 * kMargin);
    }
    std::vector<unsigned char> stack;
    std::vector<int> bottoms; // of each cut-out in the stack
    for (const Picture& p : pictures) {
        AppendReadable(p, width, &stack);
        bottoms.push_back(int(stack.size() / size_t(width)));
    }
    const std::string out = argv[2];
    const std::string pgm = (out == "-" ? std::string("x_screen_grab") : out) + ".pgm";
    const std::string header =
        "P5\n" + std::to_string(width) + " " + std::to_string(bottoms.back()) + "\n255\n";
    if (WriteOut(pgm, header, stack.data(), stack.size()) != 0)
        return 3;
    // One thread: the tests that read the screen run beside others.
    const std::string command =
        "OMP_THREAD_LIMIT=1 tesseract '" + pgm + "' stdout -l deu --psm 11 tsv 2>/dev/null";
    std::string tsv;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            tsv.append(buffer, n);
    }
    const int status = pipe ? pclose(pipe) : -1;
    std::remove(pgm.c_str());
    if (status != 0) {
        std::fprintf(stderr, "x_screen_grab: tesseract failed (status %d)\n", status);
        return 4;
    }
    // Each word goes to the cut-out that holds the middle of its box, in reading order.
    std::vector<Word> words = ParseTsv(tsv);
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::make_tuple(a.block, a.par, a.line, a.left) <
               std::make_tuple(b.block, b.par, b.line, b.left);
    });
    std::vector<std::string> lines(rects.size());
    for (const Word& w : words) {
        const int middle = w.top + w.height / 2;
        const size_t i =
            size_t(std::upper_bound(bottoms.begin(), bottoms.end(), middle) - bottoms.begin());
        if (i < lines.size())
            lines[i] += (lines[i].empty() ? "" : " ") + w.text;
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return WriteOut(out, "", reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

int Run(int argc, char** argv) {
    const bool bWords = argc >= 2 && std::string(argv[1]) == "--words";
    if (!bWords && argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: x_screen_grab OUT [X Y W H]\n"
                             "       x_screen_grab --words OUT X Y W H [X Y W H ...]\n");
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
    return bWords ? ReadWords(display.get(), root, attrs, argc, argv)
                  : Grab(display.get(), root, attrs, argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const int status = Run(argc, argv);
    const int nOut = argc >= 2 && std::string(argv[1]) == "--words" ? 2 : 1;
    if (status != 0 && argc > nOut && std::string(argv[nOut]) != "-") {
        if (FILE* f = std::fopen((std::string(argv[nOut]) + ".failed").c_str(), "wb"))
            std::fclose(f);
    }
    return status;
}
