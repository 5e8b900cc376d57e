// The menu tree record. The application owns the tree (the toolkit never
// frees it) and keeps it alive as long as a menu bar shows it.
#pragma once

#include <cstdint>

struct MenuNode {
    const char* ItemText = nullptr;  // caption; empty (or null) makes a separator line
    uint32_t SubCount = 0;           // number of items below this one
    MenuNode* SubItems = nullptr;    // SubCount items, or null
    int32_t Enabled = 1;             // 0: drawn embossed, never highlighted or picked
    void (*OnPick)() = nullptr;      // called when this item, without items, is picked

    bool HasItems() const { return SubCount != 0 && SubItems != nullptr; }
    bool IsSeparator() const { return ItemText == nullptr || ItemText[0] == 0; }

    // Largest text width of the node's items' captions; 0 for null or none.
    static int32_t WidestCaption(const MenuNode* node);
    // SubCount x (font height + 1); 0 for null.
    static int32_t ItemsHeight(const MenuNode* node);
};
