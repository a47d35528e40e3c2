#include "handle_map.h"

#include <memory>

namespace {

struct ThreadMaps {
    CHandleMap map;
    ~ThreadMaps() {
        for (auto& [hWnd, pWnd] : map.temporary) {
            pWnd->m_hWnd = nullptr;
            delete pWnd;
        }
    }
};

thread_local ThreadMaps t_maps;

} // namespace

CHandleMap& CHandleMap::ForThisThread() {
    return t_maps.map;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (hWnd == nullptr) {
        return nullptr;
    }
    CHandleMap& map = CHandleMap::ForThisThread();
    auto it = map.permanent.find(hWnd);
    return it == map.permanent.end() ? nullptr : it->second;
}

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

void AfxDeleteTempMap() {
    CHandleMap& map = CHandleMap::ForThisThread();
    auto temporary = std::move(map.temporary);
    map.temporary.clear();
    for (auto& [hWnd, pWnd] : temporary) {
        pWnd->m_hWnd = nullptr; // a temporary object never owned its window
        delete pWnd;
    }
}
