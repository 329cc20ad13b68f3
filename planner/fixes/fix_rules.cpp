// Facility type codes, typed frequencies, flag and weather descriptions.
#include "planner/fixes/fix_rules.h"

#include <cstring>

// Characters are judged from left to right, and the set allowed for a later one depends on those
// before it. The messages are string literals, so the caller frees nothing.
const char* fac_code_error(const char code[3]) {
    const char c1 = code[0], c2 = code[1], c3 = code[2];
    auto one_of = [](char c, const char* set) {
        // strchr also finds the terminating NUL of the set, so without the first test a NUL would
        // pass as valid.
        return c != '\0' && std::strchr(set, c) != nullptr;
    };
    if (!one_of(c1, "ABINPVWX")) return "1st character bad!";
    switch (c1) {
        case 'A':
            if (!one_of(c2, " MPW")) return "2nd character bad!";
            // "A  ", "AP " and "AMP" pass, while "APP" fails on its third character.
            if (!(c3 == ' ' || (c2 == 'M' && c3 == 'P'))) return "3rd character bad!";
            return nullptr;
        case 'N':
            if (!one_of(c2, "CLMH")) return "2nd character bad!";
            if (c3 != ' ') return "3rd character bad!";
            return nullptr;
        case 'V':
            if (!one_of(c2, " DT")) return "2nd character bad!";
            // Unlike the other classes, this one needs a third letter: "V H" passes, "V  " does
            // not.
            if (!one_of(c3, "LHTU")) return "3rd character bad!";
            return nullptr;
        default:
            if (c2 != ' ') return "2nd character bad!";
            if (c3 != ' ') return "3rd character bad!";
            return nullptr;
    }
}

int16_t typed_frequency(double f) {
    // Six typed characters stay far inside these bounds; they only keep the
    // conversion defined for what atof makes of "1e999".
    if (!(f > -1e6)) f = -1e6;
    if (f > 1e6) f = 1e6;
    // The 0.05 keeps a product just under a whole number from being cut one too low: 117.95 gives
    // int(11795.05), so 11795. A typed 365 is above the limit and stays 365.
    const int value = f <= 137.99 ? int(f * 100 + 0.05) : int(f);
    return static_cast<int16_t>(value);
}

std::string facility_flags_text(const nav_record& r) {
    // Fourteen named flags share these eight bits, so a bit is read under its class letter.
    const uint8_t f = r.flags;
    std::string s;
    // Appends to s, so it must be called after the case has assigned its heading.
    auto ots = [&] {
        if (f & NAV_FLAG_OTS_I) s += " OTS-CLASS-I";
        if (f & NAV_FLAG_OTS_II) s += " OTS-CLASS-II";
        if (f & NAV_FLAG_TWEB) s += " TWEB";
    };
    switch (r.fac[0]) {
        case 'A':
            s = "Flags: ";
            // Needs the whole byte to be zero: an airport with only the NFDC flag shows neither
            // this nor ILS.
            if (f == 0) s += " <NONE>";
            if (f & NAV_FLAG_ILS) s += " ILS ";
            break;
        case 'V':
            s = " VOR flags: ";
            ots();
            if (f & NAV_FLAG_HIGH_STRUCT) s += " HIGH-STRUCTURE";
            break;
        case 'I':
        case 'W':
        case 'X':
        case 'B':
        case 'P':
            s = " Usage:";
            if (f & NAV_FLAG_ER_HIGH) s += " E/R-HIGH";
            if (f & NAV_FLAG_ER_LOW) s += " E/R-LOW";
            if (f & NAV_FLAG_IAP) s += " IAP";
            if (f & NAV_FLAG_AREA) s += " AREA";
            if (f & NAV_FLAG_STAR) s += " STAR";
            if (f & NAV_FLAG_SID) s += " SID";
            break;
        case 'N':
            s = " Type: ";
            ots();
            if (f & NAV_FLAG_LOM) s += " LOM";
            break;
        // An unlisted class gets no heading, only the two marks below if set.
        default:
            break;
    }
    if (f & NAV_FLAG_NFDC) s += " (NFDC)";
    if (f & NAV_FLAG_MARK) s += " (MARK)";
    return s;
}

std::string weather_text(const nav_record& r) {
    // Without this test a record with no products would show the bare heading.
    if (r.wx == 0) return "";
    std::string s = "Weather reporting: ";
    if (r.wx & NAV_WX_SA) s += " SA";
    if (r.wx & NAV_WX_FT) s += " FT";
    if (r.wx & NAV_WX_NO) s += " NO";
    if (r.wx & NAV_WX_UA) s += " UA";
    if (r.wx & NAV_WX_FD) s += " FD";
    if (r.wx & NAV_WX_FDHI) s += " FDHI";
    if (r.wx & NAV_WX_SD) s += " SD";
    return s;
}
