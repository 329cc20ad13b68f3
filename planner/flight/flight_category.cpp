// Reads visibility and sky groups from a raw METAR.
#include "planner/flight/flight_category.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "planner/flight/text_split.h"

namespace {

// An empty string counts as no number, so a fraction with a missing half, such as "/2SM", is
// rejected in read_miles. The cast matters because isdigit is undefined for a negative char.
bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "1/2", "3", "1/4": a number of miles; false when it is none.
bool read_miles(std::string_view s, double& miles) {
    std::size_t slash = s.find('/');
    if (slash == std::string_view::npos) {
        if (!all_digits(s)) return false;
        // The copy gives atof the terminating NUL that a string_view does not promise.
        miles = std::atof(std::string(s).c_str());
        return true;
    }
    std::string_view num = s.substr(0, slash), den = s.substr(slash + 1);
    if (!all_digits(num) || !all_digits(den)) return false;
    double d = std::atof(std::string(den).c_str());
    // A zero denominator makes the group unreadable instead of dividing by zero.
    if (d <= 0) return false;
    miles = std::atof(std::string(num).c_str()) / d;
    return true;
}

// A statute-mile group ("10SM", "1/2SM", "M1/4SM", "P6SM"), with a whole number in the
// word before it ("1 1/2SM"). Returns the miles or -1.
double statute_miles(std::string_view word, std::string_view before) {
    if (word.size() < 3 || word.substr(word.size() - 2) != "SM") return -1;
    std::string_view v = word.substr(0, word.size() - 2);
    double bias = 0;
    if (!v.empty() && v[0] == 'M') {
        v.remove_prefix(1);
        // The small shift moves a figure on a category limit to its proper side: "M1SM" becomes
        // 0.99 and falls in LIFR, while "P5SM" becomes 5.01 and leaves MVFR for VFR.
        bias = -0.01;  // less than the figure
    } else if (!v.empty() && v[0] == 'P') {
        v.remove_prefix(1);
        bias = 0.01;  // more than the figure
    }
    double miles;
    if (!read_miles(v, miles)) return -1;
    // Only a fraction takes the word before it, and only a single digit: "1 1/2SM" gives 0.5 + 1 =
    // 1.5.
    if (v.find('/') != std::string_view::npos && all_digits(before) && before.size() == 1)
        miles += std::atof(std::string(before).c_str());
    return miles + bias;
}

// A layer "BKN012", "OVC005CB", "VV002": its cover and height in feet, or false.
bool sky_layer(std::string_view w, std::string_view& cover, int& feet) {
    // The cover is two characters for "VV" and three otherwise, so "VV002" splits into "VV" and
    // "002", which is 200 ft. Whatever follows the three height characters, such as "CB", is
    // ignored.
    std::size_t n = w.rfind("VV", 0) == 0 ? 2 : 3;
    if (w.size() < n + 3) return false;
    cover = w.substr(0, n);
    if (!(cover == "VV" || cover == "FEW" || cover == "SCT" || cover == "BKN" || cover == "OVC"))
        return false;
    std::string_view h = w.substr(n, 3);
    // A height that is not three digits, as in "BKN///", gives -1: the layer still counts as a sky
    // group but sets no ceiling.
    feet = all_digits(h) ? std::atoi(std::string(h).c_str()) * 100 : -1;
    return true;
}

}  // namespace

metar_conditions metar_conditions_read(std::string_view raw) {
    metar_conditions c;
    std::vector<std::string_view> words = text_words(raw);
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view w = words[i];
        if (w == "RMK" || w == "TEMPO" || w == "BECMG" || w == "NOSIG") break;
        if (w == "CAVOK") {
            // A visibility read earlier in the report is kept.
            if (c.visibility < 0) c.visibility = 10;
            c.sky_given = true;
            continue;
        }
        if (w == "CLR" || w == "SKC" || w == "NSC" || w == "NCD") {
            c.sky_given = true;
            continue;
        }
        std::string_view cover;
        int feet;
        if (sky_layer(w, cover, feet)) {
            c.sky_given = true;
            bool ceiling = cover == "BKN" || cover == "OVC" || cover == "VV";
            if (ceiling && feet >= 0 && (c.ceiling < 0 || feet < c.ceiling)) c.ceiling = feet;
            continue;
        }
        // The index test also keeps words[i - 1] below within range.
        if (c.visibility >= 0 || i < 2) continue;  // the first visibility group counts
        double miles = statute_miles(w, words[i - 1]);
        if (miles >= 0) {
            // The "1" of "1 1/2SM" matches neither branch and leaves the visibility open, so the
            // fraction after it can pick it up.
            c.visibility = miles;
        } else if (w.size() == 4 && all_digits(w) && i >= 3) {
            // Metres (9999 = 10 km or more), after the station, time and wind groups.
            int metres = std::atoi(std::string(w).c_str());
            // 4800 m gives about 2.98 miles, just inside IFR.
            c.visibility = metres >= 9999 ? 10.0 : metres / 1609.344;
        }
    }
    return c;
}

wx_category wx_category_of(const metar_conditions& c) {
    if (c.visibility < 0 && !c.sky_given) return WX_CAT_NONE;
    auto by_ceiling = [&] {
        // The -1 for no ceiling must be tested first, or it would pass as below 500 ft.
        if (c.ceiling < 0) return WX_CAT_VFR;
        if (c.ceiling < 500) return WX_CAT_LIFR;
        if (c.ceiling < 1000) return WX_CAT_IFR;
        if (c.ceiling <= 3000) return WX_CAT_MVFR;
        return WX_CAT_VFR;
    };
    auto by_visibility = [&] {
        if (c.visibility < 0) return WX_CAT_VFR;
        if (c.visibility < 1) return WX_CAT_LIFR;
        if (c.visibility < 3) return WX_CAT_IFR;
        if (c.visibility <= 5) return WX_CAT_MVFR;
        return WX_CAT_VFR;
    };
    wx_category a = by_ceiling(), b = by_visibility();
    // The enum runs from VFR up to LIFR, so the larger value is the worse; this breaks if its
    // order changes. A ceiling of 800 ft with 10 miles gives IFR.
    return a > b ? a : b;
}

wx_category metar_category(std::string_view raw) {
    return wx_category_of(metar_conditions_read(raw));
}

const char* wx_category_name(wx_category c) {
    switch (c) {
        case WX_CAT_VFR:
            return "VFR";
        case WX_CAT_MVFR:
            return "MVFR";
        case WX_CAT_IFR:
            return "IFR";
        case WX_CAT_LIFR:
            return "LIFR";
        default:
            return "";
    }
}
