// A small widget for the toolkit core's tests: fills its rectangle with a
// face colour, counts its scans and actions, records its clicks, and runs
// optional hooks from its Scan and Action. A hook may destroy the widget or
// its window; the widget then returns at once without touching itself.
#pragma once

#include "gui/gui.h"

#include <functional>
#include <vector>

class Probe : public Child {
public:
    uint32_t Face;
    int Scans = 0;
    int Actions = 0;
    std::vector<int> Clicks;  // DoubleClick of every completed click
    std::function<void(Probe*)> OnScan;
    std::function<void(Probe*)> OnAction;

    Probe(int x1, int y1, int x2, int y2, Window* w, uint32_t face, ContBox* box = nullptr)
        : Child(x1, y1, x2, y2, w, box), Face(face) {
        Redraw();
    }
    void Draw() override { Ctx->FillBar(X1, Y1, X2, Y2, Face); }
    void Scan() override {
        Child::Scan();
        ++Scans;
        if (Clicked) Clicks.push_back(DoubleClick);
        if (OnScan) {
            auto hook = OnScan;  // the hook may destroy this widget
            hook(this);
        }
    }
    void Action() override {
        ++Actions;
        if (OnAction) {
            auto hook = OnAction;
            hook(this);
        }
    }
};
