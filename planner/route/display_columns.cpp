// The column types and the five display pages.
#include <cstring>

#include "planner/route/display.h"

namespace {

void blank_cell(char* out, int) { out[0] = '\0'; }

const page_column page_normal[] = {{0, 0},  {1, 1},  {2, 1},  {3, 0},  {4, 1},
                                   {5, 1},  {6, 1},  {7, 1},  {8, 1},  {9, 1},
                                   {10, 1}, {11, 1}, {21, 1}, {13, 0}, {-1, 0}};
const page_column page_dead_reckoning[] = {{0, 0},  {24, 1}, {3, 1}, {22, 1}, {30, 1},
                                           {23, 1}, {31, 1}, {4, 1}, {8, 1},  {9, 1},
                                           {10, 1}, {11, 1}, {12, 1}, {17, 1}, {-1, 0}};
const page_column page_name_info[] = {{0, 0}, {26, 1}, {25, 1}, {27, 1}, {28, 0}, {-1, 0}};
const page_column page_rnav_wind[] = {{0, 0}, {5, 1},  {7, 1},  {3, 1},  {2, 1},
                                      {30, 1}, {31, 1}, {4, 1}, {8, 1},  {9, 1},
                                      {10, 1}, {11, 1}, {12, 1}, {-1, 0}};
const page_column page_weather[] = {{0, 0}, {5, 1}, {32, 1}, {-1, 0}};

}  // namespace

const page_column* const display_pages[ROUTE_PAGE_SLOTS] = {
    page_normal, page_dead_reckoning, page_name_info, page_rnav_wind, page_weather,
    nullptr,     nullptr,             nullptr,        nullptr,        nullptr};

const char* const route_page_names[ROUTE_PAGE_COUNT] = {
    "Normal RNAV page", "Dead reckoning page", "Name info page",
    "RNAV wind correction page", "Weather information page"};

const route_column route_columns[ROUTE_COLUMN_TYPES] = {
    {" Wpt. ", 6, blank_cell, nullptr},
};
