// The program's version and the data version its database files must carry.
#pragma once

inline constexpr const char PROGRAM_VERSION[] = "X3.3.2";
inline constexpr const char DATA_VERSION[] = "V3.3.0 ";
