// Winds-aloft bulletin reading and the wind of a station at an altitude.
#include "planner/flight/winds_bulletin.h"

#include <cctype>
#include <cstdlib>

#include "planner/flight/text_split.h"

namespace {

// Turns a bulletin's text into levels and station rows, and looks up a station's wind in them. The
// decoder goes line by line: a line is cut into words that remember their end columns, an FT line
// sets up the current table, and the station rows after it are matched to that table by those
// columns. A row therefore depends on the last FT line above it. The lookups work on the finished
// bulletin alone, pairing a row's winds with the levels by index.
struct word {
    std::string_view text;
    std::size_t end;  // column of its last character
};

std::vector<word> split_words(std::string_view line) {
    std::vector<word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // The end column is inclusive and counts characters, a tab being one: in "FT  3000" the
        // figure ends at column 7.
        if (i > start) words.push_back({line.substr(start, i - start), i - 1});
    }
    return words;
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Checks nothing itself: callers pass digits alone, at most five of them, so the value fits an
// int.
int number(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// The word after `key` in the header line, or "".
std::string word_after(std::string_view line, std::string_view key) {
    auto at = line.find(key);
    if (at == std::string_view::npos) return {};
    auto words = split_words(line.substr(at + key.size()));
    if (words.empty()) return {};
    std::string w(words[0].text);
    while (!w.empty() && (w.back() == '.' || w.back() == ',')) w.pop_back();
    return w;
}

// One group; nothing when it does not follow the layout.
std::optional<wind_value> read_group(std::string_view g) {
    std::string_view temp;
    // The sign is accepted only in the seven-character form and is left out of the temperature:
    // 2435+07 and 243507 both give 07.
    if (g.size() == 7 && (g[4] == '+' || g[4] == '-'))
        temp = g.substr(5);
    else if (g.size() == 6)
        temp = g.substr(4);
    else if (g.size() != 4)
        return std::nullopt;
    std::string_view code = g.substr(0, 4);
    if (!all_digits(code) || (!temp.empty() && !all_digits(temp))) return std::nullopt;
    int dd = number(code.substr(0, 2));
    int ss = number(code.substr(2, 2));
    if (dd == 99) return ss == 0 ? std::optional<wind_value>(wind_value{0, 0}) : std::nullopt;
    // Tens of degrees 00 to 36 and 51 to 86 go on to wind_from_code: 2435 and 7545 pass, 4020 is
    // refused.
    if (dd > 86 || (dd > 36 && dd < 51)) return std::nullopt;
    return wind_from_code(unsigned(number(code)));
}

bool all_letters(std::string_view s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

// A station identifier: 2 to 4 letters and digits, the first a letter.
bool ident_shape(std::string_view s) {
    if (s.size() < 2 || s.size() > 4 || !std::isalpha(static_cast<unsigned char>(s[0])))
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

int winds_bulletin_decode(std::string_view text, winds_bulletin& out) {
    out = {};
    // The table being read: right end column of each level's figure, and the level's
    // index in out.levels (a file may hold several tables, low and high).
    std::vector<std::size_t> ends, level_of;
    int line_no = 0;
    for (std::string_view line : text_lines(text)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto words = split_words(line);
        if (words.empty()) continue;
        // A later FT line replaces the columns but adds to out.levels, so level_of carries the
        // offset: after a table of three levels, the next table's first column has index 3.
        if (words[0].text == "FT") {
            ends.clear();
            level_of.clear();
            for (std::size_t k = 1; k < words.size(); ++k) {
                if (!all_digits(words[k].text) || words[k].text.size() > 5) {
                    out.errors.push_back({line_no, "level is not a number of feet"});
                    continue;
                }
                ends.push_back(words[k].end);
                level_of.push_back(out.levels.size());
                out.levels.push_back(number(words[k].text));
            }
            continue;
        }
        // Header and trailer lines: product codes, the valid time, "$$". A first word
        // of digits alone is a row that lost its station.
        std::string_view first = words[0].text;
        bool has_letter = false, has_alnum = false;
        for (char c : first) {
            has_letter = has_letter || std::isalpha(static_cast<unsigned char>(c));
            has_alnum = has_alnum || std::isalnum(static_cast<unsigned char>(c));
        }
        // "FOR USE ..." would pass as a station by its first word alone; a second word made only
        // of letters marks it as header text. A lone identifier is still a station, with no
        // groups.
        bool station = ident_shape(first) && !(words.size() > 1 && all_letters(words[1].text));
        if (!station && (has_letter || !has_alnum)) {
            if (out.valid.empty()) out.valid = word_after(line, "VALID");
            if (out.for_use.empty()) out.for_use = word_after(line, "FOR USE");
            continue;
        }
        if (ends.empty()) continue;
        auto fail = [&](const std::string& why) { out.errors.push_back({line_no, why}); };
        if (!station) {
            fail("no station identifier");
            continue;
        }
        // The row is gathered here first, so a bad group drops the whole row and leaves
        // out.stations untouched.
        std::vector<std::optional<wind_value>> w(ends.size());
        bool ok = true;
        for (std::size_t k = 1; k < words.size() && ok; ++k) {
            // The level whose figure ends where the group ends, within two columns.
            std::size_t best = ends.size();
            // Starting at 3 with a strict comparison accepts offsets 0 to 2. For a figure ending
            // at column 12, a group ending at 14 matches and one ending at 15 does not; on a tie
            // the earlier column wins.
            std::size_t best_off = 3;
            for (std::size_t l = 0; l < ends.size(); ++l) {
                std::size_t off =
                    ends[l] > words[k].end ? ends[l] - words[k].end : words[k].end - ends[l];
                if (off < best_off) {
                    best_off = off;
                    best = l;
                }
            }
            if (best == ends.size()) {
                fail("\"" + std::string(words[k].text) + "\" under no level");
                ok = false;
            } else if (w[best]) {
                fail("two groups under one level");
                ok = false;
            } else if (auto wv = read_group(words[k].text)) {
                w[best] = wv;
            } else {
                fail("bad group \"" + std::string(words[k].text) + "\"");
                ok = false;
            }
        }
        if (!ok) continue;
        // A station met again in a later table extends its existing row. The pointer is used only
        // until the next line, since a later push_back may move the rows.
        winds_station_row* row = nullptr;
        for (auto& r : out.stations)
            if (r.ident == words[0].text) row = &r;
        if (!row) {
            out.stations.push_back({std::string(words[0].text), {}});
            row = &out.stations.back();
        }
        row->w.resize(out.levels.size());
        // Only the groups present are written, so a blank never erases a wind stored before.
        for (std::size_t l = 0; l < ends.size(); ++l)
            if (w[l]) row->w[level_of[l]] = w[l];
    }
    // Stations missing from the last table still have short rows; padding gives every row one
    // entry per level.
    for (auto& r : out.stations) r.w.resize(out.levels.size());
    return out.levels.empty() ? WB_NO_LEVELS : WB_OK;
}

const winds_station_row* winds_bulletin_station(const winds_bulletin& b, std::string_view ident) {
    for (const auto& row : b.stations) {
        if (row.ident.size() != ident.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < ident.size() && same; ++i)
            same = std::toupper(static_cast<unsigned char>(row.ident[i])) ==
                   std::toupper(static_cast<unsigned char>(ident[i]));
        if (same) return &row;
    }
    return nullptr;
}

wind_value winds_at_altitude(const winds_bulletin& b, const winds_station_row& row,
                             double altitude) {
    // The forecast levels of this row in rising order, whatever the column order.
    int below = -1, above = -1;
    for (std::size_t l = 0; l < row.w.size() && l < b.levels.size(); ++l) {
        if (!row.w[l]) continue;
        int level = b.levels[l];
        // Strict comparisons keep the first of equal levels in both searches, so a level exactly
        // at the altitude sets below and above to the same index.
        if (level <= altitude && (below < 0 || level > b.levels[std::size_t(below)]))
            below = int(l);
        if (level >= altitude && (above < 0 || level < b.levels[std::size_t(above)]))
            above = int(l);
    }
    if (below < 0 && above < 0) return {-1, 0};
    if (below < 0) return *row.w[std::size_t(above)];
    // Returning here when both indexes agree also keeps hi - lo from being zero below. Between
    // 6000 and 9000 feet, an altitude of 7500 gives a fraction of 0.5.
    if (above < 0 || above == below) return *row.w[std::size_t(below)];
    double lo = b.levels[std::size_t(below)], hi = b.levels[std::size_t(above)];
    return wind_interpolate(*row.w[std::size_t(below)], *row.w[std::size_t(above)],
                            (altitude - lo) / (hi - lo));
}
