// Far memory: every block the planner allocates for its tables counts against one fixed
// budget of FAR_MEMORY_BUDGET bytes, the PC's free far memory. `far_free_bytes` is what
// the budget has left. `far_alloc` returns null when the budget (or the machine) cannot
// give the block; it never ends the program (the planner's mem_alloc does that).
// Blocks are zero-filled.
#pragma once

#include <cstdint>

inline constexpr uint32_t FAR_MEMORY_BUDGET = 4194304;

void* far_alloc(uint32_t size);
// Frees a block of far_alloc; null is ignored.
void far_free(void* block);
uint32_t far_free_bytes();

// For tests: sets the budget (bytes still free) without touching live blocks. The
// blocks freed later give their size back as usual.
void far_set_free(uint32_t bytes);
