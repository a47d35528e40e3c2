// vxBufPTMerge: the overlap of two buffered images copied out, merged by the over rule, and
// the destination's two blocks written back.
#include <zevuraz/buffer_merge.h>
#include <zevuraz/compositing.h>
#include <zevuraz/error_codes.h>

#include <framework/exception.h>

#include <q32base/q32base.h>
#include <q32comm/q32comm.h>

#include "compositing/buffer_placement.h"

#include <array>
#include <optional>

namespace {

// The four by-value CBuf arguments, taken over on entry and destroyed in argument order
// on every way out (members and arrays would go in reverse order).
class CReceivedBuffers {
public:
    // Each argument builds its CBuf inside an optional, so the destructor can end the four one at
    // a time in an order it chooses.
    CReceivedBuffers(CBufCopy a, CBufCopy b, CBufCopy c, CBufCopy d)
        : m_bufs{std::optional<CBuf>{std::in_place, a}, std::optional<CBuf>{std::in_place, b},
                 std::optional<CBuf>{std::in_place, c}, std::optional<CBuf>{std::in_place, d}} {}
    // Slots 0 to 3 are reset in turn, destination first. When the array itself is then destroyed
    // its optionals are already empty, so its reverse order no longer matters.
    ~CReceivedBuffers() {
        for (std::optional<CBuf>& buf : m_bufs) {
            buf.reset();
        }
    }
    CReceivedBuffers(const CReceivedBuffers&) = delete;
    CReceivedBuffers& operator=(const CReceivedBuffers&) = delete;

    // Slots are filled from construction until the destructor runs, so the dereference needs no
    // check; i must be 0 to 3.
    const CBuf& operator[](int i) const { return *m_bufs[i]; }

private:
    std::array<std::optional<CBuf>, 4> m_bufs;
};

// The work blocks, in the order they are allocated; each is freed on every way out.
class CWorkBlocks {
public:
    CWorkBlocks() = default;
    ~CWorkBlocks() {
        for (BYTE* p : m_blocks) {
            if (p) {
                AfxFreeMemory(p);
            }
        }
    }
    CWorkBlocks(const CWorkBlocks&) = delete;
    CWorkBlocks& operator=(const CWorkBlocks&) = delete;

    // False when the block cannot be sized or the framework's allocation fails.
    bool Allocate(int i, std::optional<std::size_t> nBytes) {
        if (!nBytes) {
            return false;
        }
        // MFC reports a failed allocation by throwing a CException pointer, which the catcher must
        // release with Delete. The slot then stays null and the destructor skips it. Each slot is
        // to be filled once, since a second call for the same i would lose the first pointer.
        try {
            m_blocks[i] = static_cast<BYTE*>(AfxAllocMemory(*nBytes));
        } catch (CException* e) {
            e->Delete();
            return false;
        }
        return true;
    }
    BYTE* operator[](int i) const { return m_blocks[i]; }

private:
    std::array<BYTE*, 4> m_blocks = {};
};

struct Shape {
    int nWidth = 0;
    int nHeight = 0;
    int nBytesPerPixel = 0;
};

// These values index the buffers, shapes and blocks alike, so their order must match the
// constructor arguments in vxBufPTMerge.
enum Buffer { kDst, kDstMask, kSrc, kSrcMask };

// Returns 1 when merged or when the images do not overlap, 0 on failure. Work is done on copies,
// and the destination buffers are written only in the last two steps.
int MergeBuffers(const CReceivedBuffers& bufs, int x, int y, int nTransparency) {
    Shape shapes[4];
    for (int i = 0; i < 4; ++i) {
        Shape& s = shapes[i];
        if (!buf32GetWHU(bufs[i].fnGetHandle(), &s.nWidth, &s.nHeight, &s.nBytesPerPixel)) {
            return 0;
        }
    }
    const auto sameSize = [&](Buffer a, Buffer b) {
        return shapes[a].nWidth == shapes[b].nWidth && shapes[a].nHeight == shapes[b].nHeight;
    };
    // One pair of rectangles serves both an image and its mask, so the two must be equal in size.
    if (!sameSize(kDst, kDstMask) || !sameSize(kSrc, kSrcMask) ||
        shapes[kDst].nBytesPerPixel != 3 || shapes[kDstMask].nBytesPerPixel != 1 ||
        shapes[kSrc].nBytesPerPixel != 3 || shapes[kSrcMask].nBytesPerPixel != 1) {
        return 0;
    }

    // For example, a 50 x 50 source at (-10, 60) on a 100 x 80 destination gives area {0, 60, 40,
    // 80} and sourceArea {10, 0, 50, 20}, so aw is 40 and ah 20. The image blocks then take 2400
    // bytes each and the mask blocks 800.
    const std::optional<zev::SourcePlacement> place = zev::PlaceSource(
        shapes[kDst].nWidth, shapes[kDst].nHeight, shapes[kSrc].nWidth, shapes[kSrc].nHeight, x, y);
    if (!place) {
        return 1; // nothing to merge
    }
    const int aw = place->nWidth, ah = place->nHeight;

    CWorkBlocks blocks;
    for (int i = 0; i < 4; ++i) {
        if (!blocks.Allocate(i, zev::BlockBytes(aw, ah, shapes[i].nBytesPerPixel))) {
            // The last argument tells which block failed, from 4 for the destination to 7 for the
            // source mask.
            c32SetDLLErrInfo(nullptr, ZEV_ERR_NO_MEMORY, 2, ZEV_MODULE_COMPOSITING, 2, 4 + i);
            return 0;
        }
    }

    if (!bufs[kDst].bufGetMem(&place->area, blocks[kDst]) ||
        !bufs[kDstMask].bufGetMem(&place->area, blocks[kDstMask]) ||
        !bufs[kSrc].bufGetMem(&place->sourceArea, blocks[kSrc]) ||
        !bufs[kSrcMask].bufGetMem(&place->sourceArea, blocks[kSrcMask])) {
        return 0;
    }

    // The blocks hold just the overlap, so source and mask rectangles both cover a whole block
    // from its origin.
    const RECT full = {0, 0, aw, ah};
    if (!vxMerge2Ex(blocks[kDst], blocks[kDstMask], aw, ah, blocks[kSrc], &full, blocks[kSrcMask],
                    &full, 3, nTransparency)) {
        return 0;
    }
    const LONG left = place->area.left, top = place->area.top;
    if (!buf32MergeMem(bufs[kDst].fnGetHandle(), left, top, blocks[kDst], aw, ah)) {
        return 0;
    }
    if (!buf32MergeMem(bufs[kDstMask].fnGetHandle(), left, top, blocks[kDstMask], aw, ah)) {
        return 0;
    }
    return 1;
}

} // namespace

extern "C" int vxBufPTMerge(CBufCopy dst, CBufCopy dstMask, CBufCopy src, CBufCopy srcMask, int x,
                            int y, int nTransparency) {
    // All four buffers are taken over before any check, so an early return still destroys them,
    // after the result has been worked out.
    const CReceivedBuffers bufs(dst, dstMask, src, srcMask);
    return MergeBuffers(bufs, x, y, nTransparency);
}
