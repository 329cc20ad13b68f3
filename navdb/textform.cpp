// Text forms of coordinates and values; see textform.h.
#include "navdb/textform.h"

#include <cstdio>

namespace {

constexpr int64_t MAS_PER_DEGREE = 3600000;
constexpr int64_t MAS_PER_MINUTE = 60000;
constexpr int64_t MAS_PER_SECOND = 1000;

// Hemisphere letter and magnitude of a coordinate; 64 bits so that the most negative
// 32-bit value has a magnitude too.
struct hemi_value {
    char hemi;
    int64_t value;
};

hemi_value split(int32_t coord, char positive, char negative) {
    if (coord < 0) return {negative, -static_cast<int64_t>(coord)};
    return {positive, coord};
}

// Degrees, minutes, seconds and tenths, rounded to the nearest tenth of a second.
char* long_form(char* buf, hemi_value hv, const char* format) {
    const int64_t v = hv.value + 50;
    const int64_t r = v % MAS_PER_DEGREE;
    std::snprintf(buf, TEXT_FORM_SIZE, format, hv.hemi, static_cast<long>(v / MAS_PER_DEGREE),
                  static_cast<long>(r / MAS_PER_MINUTE),
                  static_cast<long>(r % MAS_PER_MINUTE / MAS_PER_SECOND),
                  static_cast<long>(r % MAS_PER_SECOND / 100));
    return buf;
}

// Degrees and minutes, rounded to the nearest minute.
char* short_form(char* buf, hemi_value hv, const char* format) {
    const int64_t v = hv.value + MAS_PER_MINUTE / 2;
    std::snprintf(buf, TEXT_FORM_SIZE, format, hv.hemi, static_cast<long>(v / MAS_PER_DEGREE),
                  static_cast<long>(v % MAS_PER_DEGREE / MAS_PER_MINUTE));
    return buf;
}

}  // namespace

char* lat_text(char* buf, int32_t lat) {
    return long_form(buf, split(lat, 'N', 'S'), "%c%02ld %02ld %02ld.%1ld");
}

char* lat_text_short(char* buf, int32_t lat) {
    return short_form(buf, split(lat, 'N', 'S'), "%c%02ld%02ld");
}

char* lon_text(char* buf, int32_t lon) {
    return long_form(buf, split(lon, 'W', 'E'), "%c%03ld %02ld %02ld.%1ld");
}

char* lon_text_short(char* buf, int32_t lon) {
    return short_form(buf, split(lon, 'W', 'E'), "%c%03ld%02ld");
}

char* freq_text(char* buf, int16_t freq) {
    if (freq == 0) {
        std::snprintf(buf, TEXT_FORM_SIZE, "<NONE>");
    } else if (freq >= 1600) {
        std::snprintf(buf, TEXT_FORM_SIZE, "%6.2f", freq / 100.0);
    } else {
        std::snprintf(buf, TEXT_FORM_SIZE, "%4.0d  ", freq);
    }
    return buf;
}

char* var_text(char* buf, int8_t var) {
    if (var < 0) {
        std::snprintf(buf, TEXT_FORM_SIZE, "%2d%c", -var, 'E');
    } else {
        std::snprintf(buf, TEXT_FORM_SIZE, "%2d%c", var, 'W');
    }
    return buf;
}

char* time_text(char* buf, uint16_t seconds) {
    // 32-bit sum: the longest duration, 65535 seconds, rounds to 18:12 instead of
    // wrapping to 0:00.
    const unsigned total = (static_cast<unsigned>(seconds) + 30u) / 60u;
    const unsigned hours = total / 60u;
    std::snprintf(buf, TEXT_FORM_SIZE, "%01u:%02d", hours, static_cast<int>(total - 60u * hours));
    return buf;
}

char* wind_text(char* buf, int16_t direction, int16_t speed) {
    if (direction == -1) direction = speed = 0;
    // The group's arithmetic is 16-bit unsigned, which also bounds each field to five
    // digits for values no wind has.
    uint16_t code = speed == 0 ? 99 : static_cast<uint16_t>((direction + 5) / 10);
    uint16_t knots = static_cast<uint16_t>(speed);
    if (speed > 99) {
        code = static_cast<uint16_t>(code + 50);
        knots = speed > 199 ? 99 : static_cast<uint16_t>(speed - 100);
    }
    std::snprintf(buf, TEXT_FORM_SIZE, "%02u%02u", static_cast<unsigned>(code),
                  static_cast<unsigned>(knots));
    return buf;
}
