// Text helpers of navimport: numbers and coordinates parsed exactly from their decimal
// text.
//
// Every parser gives false (and leaves its output alone) when the whole token is not a
// number of the kind asked; none of them throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whitespace-separated tokens of a line.
std::vector<std::string_view> split_tokens(std::string_view line);
// The same into `tokens`, whose storage is kept from line to line.
void split_tokens(std::string_view line, std::vector<std::string_view>* tokens);

// The rest of the line after the first `skip` tokens, without surrounding blanks.
std::string_view rest_after_tokens(std::string_view line, int skip);

bool parse_int(std::string_view token, long* value);
bool parse_double(std::string_view token, double* value);

// Signed decimal degrees to the internal coordinate (thousandths of an arc-second),
// computed from the digits so that it truncates toward zero exactly. `west_positive`
// turns the sign of a longitude given east positive. False for text that is no
// decimal number or lies beyond 180 degrees.
bool parse_degrees(std::string_view token, bool west_positive, int32_t* coord);

// Upper-case copy (ASCII letters only).
std::string upper(std::string_view text);
