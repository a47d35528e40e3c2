// SPDX-License-Identifier: Apache-2.0
// The error codes and module numbers the library records as error information in the
// common services (c32SetDLLErrInfo: text, code, 2, module, 2, place). A host reads them
// back with c32GetDLLErrorInfo; the place says which step of the named function failed.
#pragma once

// Error codes.
enum {
    // Memory ran short (module ZEV_MODULE_MEMORY_CHECK, places 1 and 2) or a work block
    // could not be allocated (module ZEV_MODULE_COMPOSITING, places 4 to 7).
    ZEV_ERR_NO_MEMORY = 1001,
    // vxMerge2Ex: the rectangles do not meet (module ZEV_MODULE_COMPOSITING, places 1, 2).
    ZEV_ERR_RECTS_DO_NOT_MEET = 4026,
    // A code that vxShowErrMessage clears without showing it.
    ZEV_ERR_SILENT = 5200,
};

// Module numbers: where in the library an error arose.
enum {
    ZEV_MODULE_MEMORY_CHECK = 19381, // vxCheckMinMemory
    ZEV_MODULE_COMPOSITING = 19386,  // vxMerge2Ex, vxBufPTMerge
};
