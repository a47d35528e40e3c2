/*
 * Finds the window object for a handle in the calling thread's maps. FromHandlePermanent only
 * looks, while FromHandle makes a temporary object when there is none, which lives until
 * AfxDeleteTempMap or the end of the maps.
 */
#include "handle_map.h"

#include "thread_state.h"

#include <memory>

CHandleMap& CHandleMap::ForThisThread() {
    return AfxGetThreadState().maps;
}

CHandleMap* CHandleMap::FindForThisThread() {
    AfxThreadState* p = AfxFindThreadState();
    return p ? &p->maps : nullptr;
}

// Null also for a window whose object is in another thread's map.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    CHandleMap* map = hWnd ? CHandleMap::FindForThisThread() : nullptr;
    if (map == nullptr) {
        return nullptr;
    }
    auto it = map->permanent.find(hWnd);
    return it == map->permanent.end() ? nullptr : it->second;
}

// A temporary result must not be stored, as the next clearing deletes it.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr) {
        return nullptr;
    }
    if (CWnd* p = FromHandlePermanent(hWnd)) {
        return p;
    }
    CHandleMap& map = CHandleMap::ForThisThread();
    auto it = map.temporary.find(hWnd);
    if (it != map.temporary.end()) {
        return it->second;
    }
    std::unique_ptr<CWnd> p(new CWnd); // until the map holds it
    p->m_hWnd = hWnd;
    map.temporary.emplace(hWnd, p.get());
    return p.release();
}

void CHandleMap::DeleteTemporary() noexcept {
    // The entries are moved out first, so that destructors which use the map cannot disturb this
    // walk.
    auto stale = std::move(temporary);
    temporary.clear();
    for (auto& [hWnd, pWnd] : stale) {
        pWnd->m_hWnd = nullptr; // a temporary object never owned its window
        delete pWnd;
    }
}

void AfxDeleteTempMap() {
    if (CHandleMap* map = CHandleMap::FindForThisThread()) {
        map->DeleteTemporary();
    }
}
