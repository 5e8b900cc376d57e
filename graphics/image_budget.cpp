/*
 * Answers budget queries from a process-wide override when one is set, otherwise from a machine
 * figure computed on first use and kept.
 */
#include "graphics/image_budget.h"

#include <unistd.h>

namespace {

constexpr uint64_t kMaxBudget = uint64_t{2} << 30;

uint64_t budgetOverride = 0;

uint64_t MachineBudget() {
    static const uint64_t budget = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageSize <= 0) return kMaxBudget;
        // Halving before multiplying drops an odd page: 5 pages of 4096 bytes give 8192.
        const uint64_t half = static_cast<uint64_t>(pages) / 2 * static_cast<uint64_t>(pageSize);
        return half < kMaxBudget ? half : kMaxBudget;
    }();
    return budget;
}

}  // namespace

uint64_t ImageMemoryBudget() { return budgetOverride ? budgetOverride : MachineBudget(); }

bool WithinImageBudget(uint64_t bytes) { return bytes <= ImageMemoryBudget(); }

void SetImageMemoryBudget(uint64_t bytes) { budgetOverride = bytes; }
