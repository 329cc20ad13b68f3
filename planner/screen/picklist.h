// Pick list: looks up a typed identifier in the open navigation database.
//
// A complete five-character identifier is looked up directly (ap_find). A shorter text
// is the beginning of an identifier: every index entry whose key begins with it is a
// hit, in index order (an airport and a VOR sharing an identifier are two hits). One
// hit is returned at once; several are listed ten to a page in a pick window, and the
// user chooses one by its digit ("0" chooses the tenth line), Enter shows the next page
// or, on the last page, gives up; Esc and Ctrl-C give up at once. A text that is an
// identifier itself gives the records of that identifier ("OAK" is the OAK VOR, not also
// the OAKEY intersection); any other text lists every identifier that begins with it,
// five-character ones among them ("KW" lists KWANG and KWHP).
//
// Results are ap_find's (navdb/navdb.h):
//   AP_FOUND      0  a record was found or chosen and is in `record`
//   AP_NOT_FOUND  1  nothing found or nothing chosen (`record` may hold a listed record;
//                    do not use it)
//   AP_DELETED    2  the record found or chosen is marked deleted (status "d")
//   AP_NO_INDEX   3  the database is not open with its index (mode 1)
//   AP_DAMAGED, AP_NO_MEMORY  the index failed (ap_last_error, the failure handler)
#pragma once

#include "navdb/navdb.h"
#include "navdb/record.h"

// `text` holds at least `length` characters (or is NUL-terminated earlier); `length`
// is the number of characters the user typed, 1-5 (more count as 5).
int pick_record(nav_record &record, const char *text, int length);
