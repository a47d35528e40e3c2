// Reading a fuzzer's input as a stream of values, with integers drawn towards the values at
// which 32-bit arithmetic breaks. An exhausted input reads as zeros.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zevfuzz {

// A failed check: abort, so that libFuzzer keeps the input.
inline void Check(bool bOk) {
    if (!bOk) {
        std::abort();
    }
}

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    std::uint32_t Word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v = (v << 8) | Byte();
        }
        return v;
    }

    // An int near the edges of the 32-bit range, near 0, or any.
    int Int() {
        static constexpr int kEdges[] = {
            INT_MIN, INT_MIN + 1, INT_MIN / 2, -65536, -256,        -2,          -1,     0, 1, 2, 3,
            255,     256,         65535,       65536,  INT_MAX / 2, INT_MAX - 1, INT_MAX};
        const std::uint8_t sel = Byte();
        if (sel < 96) {
            return kEdges[sel % (sizeof kEdges / sizeof kEdges[0])];
        }
        if (sel < 176) {
            return static_cast<int>(Byte()) - 128;
        }
        return static_cast<int>(Word());
    }

    // A value from 0 to INT_MAX, small or large.
    int NonNegative() {
        const int v = Int();
        return v == INT_MIN ? 0 : (v < 0 ? -v : v);
    }

    double Double() {
        static constexpr double kRates[] = {0.0,    0.000999, 0.001, 0.5,   1.0,  12.5,
                                            23.976, 24.0,     25.0,  29.97, 30.0, 30.0009,
                                            30.001, 59.94,    -1.0,  1e300};
        const std::uint8_t sel = Byte();
        if (sel < 128) {
            return kRates[sel % (sizeof kRates / sizeof kRates[0])];
        }
        std::uint64_t bits = (std::uint64_t{Word()} << 32) | Word();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    // Up to nMax bytes, ending at the first zero byte (a C string).
    std::string Text(std::size_t nMax) {
        std::string s;
        const std::size_t n = Byte() % (nMax + 1);
        for (std::size_t i = 0; i < n && m_at < m_size; ++i) {
            const char c = static_cast<char>(Byte());
            if (c == '\0') {
                break;
            }
            s += c;
        }
        return s;
    }

    // What is left, up to its first zero byte.
    std::string Rest() {
        std::string s;
        while (m_at < m_size && m_data[m_at] != 0) {
            s += static_cast<char>(m_data[m_at++]);
        }
        return s;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace zevfuzz
