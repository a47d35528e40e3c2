// Exports run their work through these so that no exception reaches a host: the
// framework's exceptions (a CMemoryException pointer when an allocation fails) are
// released, anything else is stopped as well, and the host gets the export's failure
// value. Work that must leave nothing behind on failure undoes its own changes.
#pragma once

#include <framework/exception.h>

#include <utility>

namespace zev {

template <typename Result, typename Work> Result CallOrFail(Result failure, Work&& work) noexcept {
    try {
        return std::forward<Work>(work)();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return failure;
}

// For exports without a result: on failure nothing more happens.
template <typename Work> void CallOrSkip(Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

} // namespace zev
