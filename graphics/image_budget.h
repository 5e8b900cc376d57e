// The memory one image's decode may take: its surface and the decoder's own
// buffers together. Readers refuse an image beyond it before allocating for
// it, so a header that lies about its size costs nothing.
#pragma once

#include <cstdint>

// 2 GiB, or half the machine's physical memory when that is less.
uint64_t ImageMemoryBudget();

// True when `bytes` of decode memory stay within the budget.
bool WithinImageBudget(uint64_t bytes);

// Replaces the budget (0 restores the machine's own), for a caller that must
// keep decodes smaller than the machine allows.
void SetImageMemoryBudget(uint64_t bytes);
