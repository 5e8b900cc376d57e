// Measures of the menu tree used by the menu bar and its pop-ups.
#include "gui/menu_node.h"

#include "graphics/font.h"
#include "graphics/text.h"

int32_t MenuNode::WidestCaption(const MenuNode* node) {
    if (!node || !node->HasItems()) return 0;
    int32_t widest = 0;
    for (uint32_t i = 0; i < node->SubCount; ++i) {
        const char* text = node->SubItems[i].ItemText;
        const int32_t w = text ? TextWidth(text) : 0;
        if (w > widest) widest = w;
    }
    return widest;
}

int32_t MenuNode::ItemsHeight(const MenuNode* node) {
    if (!node) return 0;
    return static_cast<int32_t>(node->SubCount * (TextState.Height + 1u));
}
