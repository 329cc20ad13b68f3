// "Save configuration": the parameters written to PLOVANE.CFG in the NAV_FILES
// directory (formats/config.h). A file that cannot be written gives an error box
// "Configuration not saved: <reason>" and leaves the old file as it was.
#pragma once

#include <cstdint>

inline constexpr char CONFIG_NOT_SAVED[] = "Configuration not saved: ";

// "Save configuration"; returns 0.
int16_t config_save(int16_t a = 0, int16_t b = 0);
