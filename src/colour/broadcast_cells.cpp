#include "colour/broadcast_cells.h"

#include <new>

namespace zev::broadcast {

void CellStore::Store(COLORREF c, uint32_t final) {
    uint32_t*& block = blocks_[CellIndex(c)];
    if (!block)
        block = new (std::nothrow) uint32_t[kCellColours]();
    if (block)
        block[SlotInCell(c)] = (final & 0xFFFFFFu) | (1u << 24);
}

void CellStore::Clear() {
    for (uint32_t*& block : blocks_) {
        delete[] block;
        block = nullptr;
    }
    answeredIn = kNoColour;
    answeredOut = 0;
}

} // namespace zev::broadcast
