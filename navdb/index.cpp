// Index files (stub until the B-tree lands).
#include "navdb/index.h"

int ix_create(const char*, ix_desc*, int) { return 0; }
int ix_open(const char*, ix_desc*, int) { return 0; }
void ix_flush(ix_desc*) {}
void ix_close(ix_desc*) {}
int ix_find(ix_entry*, ix_desc*) { return 0; }
int ix_find_exact(ix_entry*, ix_desc*) { return 0; }
int ix_add(const ix_entry*, ix_desc*) { return 0; }
int ix_delete(const ix_entry*, ix_desc*) { return 0; }
int ix_next(ix_entry*, ix_desc*) { return IX_END; }
void ix_first(ix_desc*) {}
void ix_last(ix_desc*) {}
void ix_pool_reset() {}
