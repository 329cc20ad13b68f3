// The start of each routex command that works on a route file: the file read and its
// points put in the route table.
#pragma once

#include <string>
#include <vector>

#include "formats/waypoint.h"

// Reads the route file and puts its points in the route table, each without a record
// of the database (found again by name); the file's points are returned. Stops the
// program with the reason and the file's name when the file cannot be read.
std::vector<waypoint> routex_load_route(const std::string& route_path);
