// The two airway listings of the "Airway operations" menu.
#pragma once

#include <cstdint>

// "Display airway": lists the nodes of a named airway.
int16_t awy_list_fixes(int16_t a = 0, int16_t b = 0);
// "Fix airway usage": lists the airways through a named fix.
int16_t awy_list_airways(int16_t a = 0, int16_t b = 0);
