/*
 * Looks for the first control character and copies into the caller's string only when there is
 * one, so the result may point into either argument.
 */
#include "gui/one_line_text.h"

#include <cstring>

namespace {

bool IsControl(unsigned char c) { return c < 32 || c == 127; }

}  // namespace

const char* OneLineText(const char* text, std::string* storage) {
    if (!text) return "";
    const char* p = text;
    while (*p && !IsControl(static_cast<unsigned char>(*p))) ++p;
    if (!*p) return text;
    storage->assign(text, p + std::strlen(p));
    // Everything before p has already passed the test.
    for (size_t i = static_cast<size_t>(p - text); i < storage->size(); ++i)
        if (IsControl(static_cast<unsigned char>((*storage)[i]))) (*storage)[i] = kControlPlaceholder;
    return storage->c_str();
}
