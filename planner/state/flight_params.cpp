// The flight parameters and directories of the session.
#include "planner/state/flight_params.h"

flight_params_state flight_params;

void flight_params_reset() {
    flight_params = {};
}
