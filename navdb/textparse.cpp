// The latitude and longitude texts typed by the pilot, back into internal coordinates.
#include <cctype>
#include <cmath>
#include <string>

#include "navdb/record.h"
#include "navdb/textform.h"

namespace {

// Digits with at most one decimal point into `value`.
bool plain_number(const std::string& word, double& value) {
    int digits = 0, points = 0;
    for (char c : word) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        else if (c == '.' && points++ == 0)
            continue;
        else
            return false;
    }
    if (digits == 0) return false;
    value = std::strtod(word.c_str(), nullptr);
    return true;
}

// Reads "[skip][negative] degrees [minutes [seconds]]" with '/' as a separator.
// Degrees lie within 0 .. max_degrees, minutes and seconds within 0 .. 60, and the whole
// angle within max_degrees: N90 30 would lie beyond the pole, W180 30 beyond the date line.
int parse_angle(const char* text, char skip, char negative, double max_degrees, int32_t& value) {
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;
    if (*text == '\0') return 1;
    if (std::toupper(static_cast<unsigned char>(*text)) == skip) ++text;
    bool negate = false;
    if (std::toupper(static_cast<unsigned char>(*text)) == negative) {
        negate = true;
        ++text;
    }
    std::string rest(text);
    for (char& c : rest)
        if (c == '/') c = ' ';
    // One to three plain numbers and nothing else: "37 12X" or "37 12 30 5" is no angle.
    double parts[3] = {0, 0, 0};
    int count = 0;
    for (size_t at = rest.find_first_not_of(' '); at != std::string::npos;
         at = rest.find_first_not_of(' ', at)) {
        size_t end = rest.find(' ', at);
        std::string word = rest.substr(at, end == std::string::npos ? end : end - at);
        at = end;
        if (count == 3 || !plain_number(word, parts[count])) return 1;
        ++count;
    }
    if (count == 0) return 1;
    double degrees = parts[0], minutes = parts[1], seconds = parts[2];
    // Written so that NaN and infinities fail too.
    if (!(degrees >= 0 && degrees <= max_degrees)) return 1;
    if (!(minutes >= 0 && minutes <= 60) || !(seconds >= 0 && seconds <= 60)) return 1;
    double v = std::trunc(degrees * COORD_PER_DEGREE + minutes * 60000.0 + seconds * 1000.0);
    if (v > max_degrees * COORD_PER_DEGREE) return 1;
    value = static_cast<int32_t>(negate ? -v : v);
    return 0;
}

}  // namespace

int parse_latitude(const char* text, int32_t& value) {
    return parse_angle(text, 'N', 'S', 90.0, value);
}

int parse_longitude(const char* text, int32_t& value) {
    return parse_angle(text, 'W', 'E', 180.0, value);
}
