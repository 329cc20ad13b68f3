// The navigation log computation.
#include "planner/flight/navlog.h"

int16_t navlog_compute() {  // STUB
    navlog_calculate();
    return 0;
}
void navlog_calculate() {}                      // STUB
void cruise_leg(int) {}                         // STUB
void climb_leg(int) {}                          // STUB
int16_t leg_wind_dir(int) { return -1; }        // STUB
int16_t leg_wind_speed(int) { return 0; }       // STUB
float wind_triangle(float& wca, int16_t, int16_t, float, float tas) {  // STUB
    wca = 0;
    return tas;
}
bool navlog_leg_unflyable(int) { return false; }  // STUB
