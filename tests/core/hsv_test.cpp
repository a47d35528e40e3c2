#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "every_fast_path.h"
#include "colour/hsv.h"
#include "colour/hsv_kernels.h"
#include "colour/hsv_reference.h"

namespace zev {

inline bool operator==(const HsvPixel& a, const HsvPixel& b) {
    return a.hue == b.hue && a.saturation == b.saturation && a.value == b.value;
}

inline std::ostream& operator<<(std::ostream& os, const HsvPixel& p) {
    return os << "(" << p.hue << ", " << p.saturation << ", " << p.value << ")";
}

} // namespace zev

namespace {

using zev::HsvPixel;

// Every case runs over every path this processor offers, the reference rules included.
class Hsv : public zevtest::OnEveryPath {};

ZEV_ON_EVERY_PATH(Hsv);

// Every path's row kernels, each held to the reference pixel rules.
class HsvKernel : public zevtest::OnEveryPath {
protected:
    static const zev::HsvRowKernels& Kernels() { return zev::HsvRowKernelsFor(GetParam()); }
    void RgbToHsv(HsvPixel* dst, const BYTE* src, int count) {
        Kernels().rgbToHsv(dst, src, count);
    }
    void HsvToRgb(BYTE* dst, const HsvPixel* src, int count) {
        Kernels().hsvToRgb(dst, src, count);
    }
};

ZEV_ON_EVERY_PATH(HsvKernel);

struct Triple {
    std::array<BYTE, 3> colour;
    HsvPixel hsv;
    std::array<BYTE, 3> back;
};

const Triple kTriples[] = {
    {{255, 0, 0}, {0, 255, 255}, {255, 0, 0}},
    {{0, 255, 0}, {120, 255, 255}, {0, 255, 0}},
    {{0, 0, 255}, {240, 255, 255}, {0, 0, 255}},
    {{255, 255, 0}, {60, 255, 255}, {255, 255, 0}},
    {{0, 255, 255}, {180, 255, 255}, {0, 255, 255}},
    {{255, 0, 255}, {300, 255, 255}, {255, 0, 255}},
    {{128, 128, 128}, {32767, 0, 128}, {128, 128, 128}},
    {{0, 0, 0}, {32767, 0, 0}, {0, 0, 0}},
    {{255, 255, 255}, {32767, 0, 255}, {255, 255, 255}},
    {{200, 100, 50}, {20, 191, 200}, {200, 100, 50}},
    {{10, 200, 30}, {126, 242, 200}, {10, 200, 29}}, // whole-degree hue loses a unit
    {{255, 0, 1}, {359, 255, 255}, {255, 0, 4}},     // raw hue 360 clamped
    {{255, 254, 0}, {60, 255, 255}, {255, 255, 0}},  // pulled onto the yellow line
    {{255, 255, 0}, {60, 255, 255}, {255, 255, 0}},  // tie of channels 0 and 1
    {{255, 0, 255}, {300, 255, 255}, {255, 0, 255}}, // tie of channels 0 and 2
    {{0, 255, 255}, {180, 255, 255}, {0, 255, 255}}, // tie of channels 1 and 2
};

TEST_P(Hsv, KnownTriplesPixelAndRow) {
    for (const Triple& t : kTriples) {
        HsvPixel hsv{};
        zev::RgbToHsvPixel(&hsv, t.colour.data());
        EXPECT_EQ(hsv, t.hsv) << int(t.colour[0]) << "," << int(t.colour[1]) << ","
                              << int(t.colour[2]);
        std::array<BYTE, 3> back{};
        zev::HsvToRgbPixel(back.data(), &t.hsv);
        EXPECT_EQ(back, t.back) << t.hsv;
    }

    // The same table repeated as one row, long enough for the vector blocks and a tail.
    constexpr int kTable = sizeof(kTriples) / sizeof(kTriples[0]);
    constexpr int n = 5 * kTable;
    std::vector<BYTE> colours, backs(3 * n);
    std::vector<HsvPixel> hsvs(n);
    for (int i = 0; i < n; ++i)
        colours.insert(colours.end(), kTriples[i % kTable].colour.begin(),
                       kTriples[i % kTable].colour.end());
    zev::RgbToHsvRow(hsvs.data(), colours.data(), n);
    zev::HsvToRgbRow(backs.data(), hsvs.data(), n);
    for (int i = 0; i < n; ++i) {
        const Triple& t = kTriples[i % kTable];
        EXPECT_EQ(hsvs[i], t.hsv) << "row index " << i;
        const std::array<BYTE, 3> back{backs[3 * i], backs[3 * i + 1], backs[3 * i + 2]};
        EXPECT_EQ(back, t.back) << "row index " << i;
    }
}

TEST_P(Hsv, HueFoldingAndGreyRecords) {
    struct Case {
        HsvPixel hsv;
        std::array<BYTE, 3> colour;
    };
    const Case cases[] = {
        {{static_cast<uint32_t>(-30), 255, 255}, {255, 0, 127}}, // folded to 330
        {{330, 255, 255}, {255, 0, 127}},
        {{static_cast<uint32_t>(-360), 255, 255}, {255, 0, 0}},
        {{360, 255, 255}, {255, 0, 0}}, // 360 itself is not folded
        {{390, 255, 255}, {255, 128, 0}},
        {{720, 255, 255}, {255, 0, 0}},
        {{200, 0, 77}, {77, 77, 77}},             // no saturation: grey whatever the hue
        {{32767, 255, 90}, {90, 90, 90}},         // undefined hue: grey whatever the saturation
        {{32767, 0, 0x1234}, {0x34, 0x34, 0x34}}, // grey takes the low byte of value
        {{0x10000 + 120, 0x20000 + 255, 0x30000 + 255}, {0, 255, 0}}, // upper halves ignored
        {{240, 0x10000, 200}, {200, 200, 200}},                       // saturation's low half is 0
    };
    for (const Case& c : cases) {
        std::array<BYTE, 3> pixel{}, row{};
        zev::HsvToRgbPixel(pixel.data(), &c.hsv);
        zev::HsvToRgbRow(row.data(), &c.hsv, 1);
        EXPECT_EQ(pixel, c.colour) << c.hsv;
        EXPECT_EQ(row, c.colour) << c.hsv;
    }
}

TEST_P(Hsv, CountBelowOneConvertsNothing) {
    const BYTE colours[6] = {1, 2, 3, 4, 5, 6};
    HsvPixel hsv[2];
    std::memset(hsv, 0xAB, sizeof hsv);
    BYTE bytes[6];
    std::memset(bytes, 0xAB, sizeof bytes);
    for (int count : {0, -1, -1000}) {
        zev::RgbToHsvRow(hsv, colours, count);
        zev::HsvToRgbRow(bytes, hsv, count);
    }
    for (const HsvPixel& p : hsv)
        EXPECT_EQ(p.hue, 0xABABABABu);
    for (BYTE b : bytes)
        EXPECT_EQ(b, 0xAB);
}

// A row writes exactly count records or pixels, whatever its length and alignment.
TEST_P(HsvKernel, RowsStayInsideTheirBuffers) {
    std::mt19937 rng(7);
    for (int count = 1; count <= 70; ++count) {
        for (int offset = 0; offset < 4; ++offset) {
            std::vector<BYTE> src(3 * count + 8);
            for (BYTE& b : src)
                b = static_cast<BYTE>(rng());
            std::vector<HsvPixel> hsv(count + 2, HsvPixel{0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE});
            RgbToHsv(hsv.data() + 1, src.data() + offset, count);
            EXPECT_EQ(hsv.front().hue, 0xEEEEEEEEu);
            EXPECT_EQ(hsv.back().value, 0xEEEEEEEEu);

            std::vector<BYTE> out(3 * count + 8, 0xEE);
            HsvToRgb(out.data() + offset, hsv.data() + 1, count);
            for (int i = 0; i < offset; ++i)
                EXPECT_EQ(out[i], 0xEE);
            for (size_t i = offset + 3 * count; i < out.size(); ++i)
                EXPECT_EQ(out[i], 0xEE) << "count " << count << " offset " << offset;
            for (int i = 0; i < count; ++i) {
                BYTE expected[3];
                zev::reference::HsvToRgbPixel(expected, &hsv[1 + i]);
                ASSERT_EQ(0, std::memcmp(expected, &out[offset + 3 * i], 3));
            }
        }
    }
}

std::vector<BYTE> AllColours() {
    std::vector<BYTE> all(3u << 24);
    for (uint32_t c = 0; c < (1u << 24); ++c) {
        all[3 * c] = static_cast<BYTE>(c);
        all[3 * c + 1] = static_cast<BYTE>(c >> 8);
        all[3 * c + 2] = static_cast<BYTE>(c >> 16);
    }
    return all;
}

// Over every colour: the record is in range, and the colour converted back keeps each channel
// within 0..value; primaries and secondaries come back exactly at every level.
TEST_P(Hsv, EveryColourToHsvAndBack) {
    constexpr int n = 1 << 24;
    const std::vector<BYTE> all = AllColours();
    std::vector<HsvPixel> hsv(n);
    zev::RgbToHsvRow(hsv.data(), all.data(), n);
    std::vector<BYTE> back(3u * n);
    zev::HsvToRgbRow(back.data(), hsv.data(), n);

    size_t outOfRange = 0, exact = 0;
    for (uint32_t c = 0; c < static_cast<uint32_t>(n); ++c) {
        const BYTE* colour = &all[3 * c];
        const HsvPixel& p = hsv[c];
        const uint32_t v = std::max({colour[0], colour[1], colour[2]});
        const bool grey = colour[0] == colour[1] && colour[1] == colour[2];
        if (p.value != v || p.saturation > 255 ||
            (grey ? p.hue != zev::HUE_UNDEFINED || p.saturation != 0
                  : p.hue > 359 || p.saturation == 0))
            ++outOfRange;
        for (int k = 0; k < 3; ++k)
            if (back[3 * c + k] > v)
                ++outOfRange;
        if (std::memcmp(colour, &back[3 * c], 3) == 0)
            ++exact;
    }
    EXPECT_EQ(outOfRange, 0u);
    EXPECT_EQ(exact, 9247876u); // colours that come back exactly

    for (uint32_t level = 1; level < 256; ++level) {
        for (uint32_t mask = 1; mask < 7; ++mask) {
            const uint32_t c =
                (mask & 1 ? level : 0) | (mask & 2 ? level << 8 : 0) | (mask & 4 ? level << 16 : 0);
            EXPECT_EQ(0, std::memcmp(&all[3 * c], &back[3 * c], 3)) << std::hex << c;
        }
    }
}

// Every colour through the kernel and back, against the reference pixel rules.
TEST_P(HsvKernel, EveryColourMatchesTheReference) {
    constexpr int n = 1 << 24;
    const std::vector<BYTE> all = AllColours();
    std::vector<HsvPixel> hsv(n);
    RgbToHsv(hsv.data(), all.data(), n);
    std::vector<BYTE> back(3u * n);
    HsvToRgb(back.data(), hsv.data(), n);

    size_t mismatches = 0;
    for (uint32_t c = 0; c < static_cast<uint32_t>(n); ++c) {
        HsvPixel expected;
        zev::reference::RgbToHsvPixel(&expected, &all[3 * c]);
        BYTE expectedBack[3];
        zev::reference::HsvToRgbPixel(expectedBack, &expected);
        if ((!(expected == hsv[c]) || std::memcmp(expectedBack, &back[3 * c], 3) != 0) &&
            mismatches++ < 5)
            ADD_FAILURE() << "colour " << std::hex << c << ": " << hsv[c] << ", expected "
                          << expected;
    }
    EXPECT_EQ(mismatches, 0u);
}

// The whole accepted record domain: hue -360..720 and 32767, saturation and value 0..255.
TEST_P(HsvKernel, EveryRecordInTheDomainMatchesTheReference) {
    std::vector<HsvPixel> row(256 * 256);
    std::vector<BYTE> out(3 * row.size());
    size_t mismatches = 0;
    auto checkHue = [&](uint32_t hue) {
        for (uint32_t s = 0; s < 256; ++s)
            for (uint32_t v = 0; v < 256; ++v)
                row[s * 256 + v] = {hue, s, v};
        HsvToRgb(out.data(), row.data(), static_cast<int>(row.size()));
        for (size_t i = 0; i < row.size(); ++i) {
            BYTE expected[3];
            zev::reference::HsvToRgbPixel(expected, &row[i]);
            if (std::memcmp(expected, &out[3 * i], 3) != 0 && mismatches++ < 5)
                ADD_FAILURE() << "record " << row[i];
        }
    };
    for (int hue = -360; hue <= 720; ++hue)
        checkHue(static_cast<uint32_t>(hue));
    checkHue(zev::HUE_UNDEFINED);
    EXPECT_EQ(mismatches, 0u);
}

// Records outside the domain still give the reference's defined colours.
TEST_P(HsvKernel, RecordsOutsideTheDomainMatchTheReference) {
    std::mt19937 engine(20240611);
    auto rng = [&engine] { return static_cast<uint32_t>(engine()); };
    std::vector<HsvPixel> row(1 << 20);
    for (size_t i = 0; i < row.size(); ++i) {
        switch (i % 4) {
        case 0: // anything at all
            row[i] = {rng(), rng(), rng()};
            break;
        case 1: // wild hue, sane saturation and value
            row[i] = {rng(), rng() % 256, rng() % 256};
            break;
        case 2: // sane hue, saturation or value above 255 in the low half
            row[i] = {rng() % 1081 - 360u, rng() % 0x10000, rng() % 0x10000};
            break;
        default: // sane low halves, garbage above them
            row[i] = {(rng() & 0xFFFF0000u) | (rng() % 361), (rng() & 0xFFFF0000u) | (rng() % 256),
                      (rng() & 0xFFFF0000u) | (rng() % 256)};
            break;
        }
    }
    // Records just outside the domain, each alone among valid ones so that it alone decides
    // whether its block can be vectorised.
    std::vector<HsvPixel> edges;
    for (int hue : {-361, -362, -5000, 721, 722, 5000, 32766, 32768, 0x8001})
        for (uint32_t s : {1u, 128u, 255u})
            for (uint32_t v : {0u, 77u, 255u})
                edges.push_back({static_cast<uint32_t>(hue), s, v});
    for (uint32_t hue : {0u, 200u, 359u})
        for (uint32_t big : {256u, 257u, 0x8000u, 0xFFFFu})
            for (uint32_t small : {0u, 255u}) {
                edges.push_back({hue, big, small});
                edges.push_back({hue, small == 0 ? 1u : small, big});
            }
    for (size_t k = 0; k < edges.size(); ++k) {
        for (size_t j = 0; j < 64; ++j)
            row.push_back({rng() % 1081 - 360u, rng() % 256, rng() % 256});
        row[row.size() - 64 + (k * 7) % 64] = edges[k];
    }
    std::vector<BYTE> out(3 * row.size());
    HsvToRgb(out.data(), row.data(), static_cast<int>(row.size()));
    size_t mismatches = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        BYTE expected[3];
        zev::reference::HsvToRgbPixel(expected, &row[i]);
        if (std::memcmp(expected, &out[3 * i], 3) != 0 && mismatches++ < 5)
            ADD_FAILURE() << "record " << row[i];
    }
    EXPECT_EQ(mismatches, 0u);
}

// Taking fields of another row's records, against the pixel rules composed by hand: every
// colour once as a destination pixel, an eighth of them under each combination of fields,
// beside seeded pixels (a quarter grey or with two equal channels, whose ties and undefined
// hue the fields carry), in rows of every length up to 300 and some taken from the row itself.
TEST_P(HsvKernel, TakingFieldsMatchesThePixelRules) {
    constexpr uint32_t kColours = 1u << 24, kShare = kColours / 8;
    std::mt19937 rng(2027);
    std::vector<BYTE> dst(3 * 300), other(3 * 300), want(3 * 300);
    size_t mismatches = 0;
    uint32_t i = 0;
    for (unsigned fields = 0; fields <= zev::kHsvAllFields; ++fields) {
        for (int count = 1; i < (fields + 1) * kShare; count = count % 300 + 1) {
            const int n = std::min<int>(count, (fields + 1) * kShare - i);
            const bool self = count % 37 == 0;
            for (int k = 0; k < n; ++k, ++i) {
                const uint32_t c = (i * 0x9E3779B1u) & (kColours - 1); // every colour once
                const uint32_t r = rng(), kind = r >> 30;
                BYTE* o = &other[3 * k];
                o[0] = BYTE(r), o[1] = BYTE(r >> 8), o[2] = BYTE(r >> 16);
                if (kind == 0)
                    o[1] = o[2] = o[0];
                else if (kind == 1)
                    o[(r >> 24) % 3] = o[(r >> 26) % 3 == (r >> 24) % 3 ? 0 : (r >> 26) % 3];
                BYTE* d = &dst[3 * k];
                d[0] = BYTE(c), d[1] = BYTE(c >> 8), d[2] = BYTE(c >> 16);
                HsvPixel mine, theirs;
                zev::reference::RgbToHsvPixel(&mine, d);
                zev::reference::RgbToHsvPixel(&theirs, self ? d : o);
                if (fields & zev::kHsvHue)
                    mine.hue = theirs.hue;
                if (fields & zev::kHsvSaturation)
                    mine.saturation = theirs.saturation;
                if (fields & zev::kHsvValue)
                    mine.value = theirs.value;
                zev::reference::HsvToRgbPixel(&want[3 * k], &mine);
            }
            Kernels().takeFields(dst.data(), self ? dst.data() : other.data(), n, fields);
            if (std::memcmp(dst.data(), want.data(), 3 * std::size_t(n)) != 0 && mismatches++ < 5)
                ADD_FAILURE() << "fields " << fields << ", row of " << n << " ending at colour "
                              << i;
        }
    }
    EXPECT_EQ(i, kColours);
    EXPECT_EQ(mismatches, 0u);
}

// The combinations of fields of the merge's HSV modes, whose divisions (by the spread for the
// hue, by the largest channel for the saturation) a kernel may take two at a time: every
// colour gives them their numerators and divisors, the destination's and the other row's each
// in its own order, so every quotient the rules can ask for comes up in every lane.
TEST_P(HsvKernel, TakingTheMergeModesFieldsFromEveryColour) {
    constexpr uint32_t kColours = 1u << 24;
    constexpr int kRow = 4096;
    std::vector<BYTE> dst(3 * kRow), other(3 * kRow), want(3 * kRow);
    size_t mismatches = 0;
    for (unsigned fields :
         {zev::kHsvHue | zev::kHsvSaturation, zev::kHsvHue, zev::kHsvSaturation, zev::kHsvValue}) {
        for (uint32_t i = 0; i < kColours; i += kRow) {
            for (int k = 0; k < kRow; ++k) {
                const uint32_t c = i + k, o = (c * 0x9E3779B1u) & (kColours - 1);
                BYTE* d = &dst[3 * k];
                BYTE* t = &other[3 * k];
                d[0] = BYTE(c), d[1] = BYTE(c >> 8), d[2] = BYTE(c >> 16);
                t[0] = BYTE(o), t[1] = BYTE(o >> 8), t[2] = BYTE(o >> 16);
                HsvPixel mine, theirs;
                zev::reference::RgbToHsvPixel(&mine, d);
                zev::reference::RgbToHsvPixel(&theirs, t);
                zev::CopyHsvFields(&mine, &theirs, 1, fields);
                zev::reference::HsvToRgbPixel(&want[3 * k], &mine);
            }
            Kernels().takeFields(dst.data(), other.data(), kRow, fields);
            if (dst != want && mismatches++ < 5)
                ADD_FAILURE() << "fields " << fields << ", colours from " << i;
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// A kernel may pass over pixels that the other row holds unchanged (a merge under a mask of 0
// over the destination): rows equal to the destination but for one byte, at every place of a
// block of 96 pixels, under every combination of fields.
TEST_P(HsvKernel, TakingFieldsFromARowThatDiffersInOneByte) {
    constexpr int kCount = 96;
    std::mt19937 rng(96);
    std::vector<BYTE> mine(3 * kCount), other, got, want(3 * kCount);
    for (BYTE& b : mine)
        b = static_cast<BYTE>(rng());
    size_t mismatches = 0;
    for (unsigned fields = 0; fields <= zev::kHsvAllFields; ++fields)
        for (int at = 0; at < 3 * kCount; ++at) {
            other = mine;
            other[at] = static_cast<BYTE>(other[at] + 1 + rng() % 255);
            for (int k = 0; k < kCount; ++k) {
                HsvPixel a, b;
                zev::reference::RgbToHsvPixel(&a, &mine[3 * k]);
                zev::reference::RgbToHsvPixel(&b, &other[3 * k]);
                zev::CopyHsvFields(&a, &b, 1, fields);
                zev::reference::HsvToRgbPixel(&want[3 * k], &a);
            }
            got = mine;
            Kernels().takeFields(got.data(), other.data(), kCount, fields);
            if (got != want && mismatches++ < 5)
                ADD_FAILURE() << "fields " << fields << ", byte " << at << " differs";
        }
    EXPECT_EQ(mismatches, 0u);
}

} // namespace

namespace {

// Each path runs its own row.
TEST(HsvSwitch, FollowsTheActivePath) {
    const auto kernels = zev::AvailableHsvRowKernels();
    ASSERT_EQ(kernels.size(), static_cast<std::size_t>(zev::FastestPath()) + 1);
    for (zev::FastPath path : zevtest::AvailablePaths()) {
        zevtest::UsePath use(path);
        EXPECT_EQ(&zev::ActiveHsvRowKernels(), kernels[static_cast<std::size_t>(path)])
            << zev::FastPathName(path);
        EXPECT_STREQ(zev::ActiveHsvRowKernels().name, zev::FastPathName(path));
    }
}

} // namespace
