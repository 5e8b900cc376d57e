// Lets a widget learn whether a callback it called destroyed it (or its
// window, which destroys it too). The widget keeps a DestroyWatch member;
// around each callback it runs CallWatched, which answers false when the
// widget is gone, so the caller returns without touching its members.
#pragma once

#include <utility>

struct DestroyWatch {
    bool* Gone = nullptr;  // the innermost running call's flag

    DestroyWatch() = default;
    DestroyWatch(const DestroyWatch&) = delete;
    DestroyWatch& operator=(const DestroyWatch&) = delete;
    ~DestroyWatch() {
        if (Gone) *Gone = true;
    }
};

// Runs the callable; true when the watched object still lives afterwards.
// Nested calls pass the news outward, so every level learns of it.
template <class F>
bool CallWatched(DestroyWatch& watch, F&& call) {
    bool gone = false;
    bool* outer = watch.Gone;
    watch.Gone = &gone;
    std::forward<F>(call)();
    if (gone) {
        if (outer) *outer = true;
        return false;
    }
    watch.Gone = outer;
    return true;
}
