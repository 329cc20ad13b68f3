// How a program ends on a failure of the database, for the programs that choose to end
// there (the planner, the utilities) and install it with `ap_on_failure`: the library
// itself never ends the program.
//
// `ap_end_on_failure` writes the database's report (`ap_last_report`) to the standard
// output and ends with status 1, after the restore hooks (the terminal given back);
// for AP_NO_MEMORY it aborts after writing it, as a failed allocation did.
#pragma once

[[noreturn]] void ap_end_on_failure(int code);
