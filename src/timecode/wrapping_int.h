// 32-bit two's complement arithmetic without signed-overflow undefined behaviour: the
// time code formulas are defined on 32-bit ints and wrap like the hosts' own code does.
#pragma once

#include <cstdint>

namespace zev {

constexpr int WrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr int WrappingSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr int WrappingMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace zev
