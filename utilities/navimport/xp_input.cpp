// xp_input.cpp - readers of the published data files.
#include "utilities/navimport/xp_input.h"

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/files.h"
#include "utilities/navimport/text.h"

namespace {

// Echoed text from a file is cut to this many characters: a damaged file may hold a
// "token" of megabytes.
constexpr std::size_t ECHO_MAX = 40;

// A token as an error message shows it, cut to a readable length.
std::string cut_text(std::string_view text) {
    if (text.size() <= ECHO_MAX) return std::string(text);
    return std::string(text.substr(0, ECHO_MAX)) + "... (" + std::to_string(text.size()) +
           " characters)";
}

// The same in quotes.
std::string echo_text(std::string_view text) {
    return "\"" + cut_text(text) + "\"";
}

// Lines of a plain or gzip-compressed text file (zlib reads both), without their
// line ends, with the number of the line last read. Any byte may come; a NUL, which
// no text file holds, is taken for damage.
class line_source {
  public:
    explicit line_source(const std::string& path) : path_(path) {
        // A FIFO or device would block or never end; a directory reads as nothing.
        const int fd = file_open_fd(path.c_str(), "rb");
        if (fd < 0) {
            if (errno == EISDIR || errno == ESPIPE)
                throw import_failure("cannot open " + file_error_text(path));
            throw import_failure(path + ": cannot open (" + std::strerror(errno) + ")");
        }
        errno = 0;
        file_ = gzdopen(fd, "rb");
        if (file_ == nullptr) {
            ::close(fd);
            throw import_failure(path + ": cannot open (" +
                                 std::string(errno ? std::strerror(errno) : "out of memory") + ")");
        }
        gzbuffer(file_, 1 << 16);
    }
    ~line_source() { gzclose(file_); }
    line_source(const line_source&) = delete;
    line_source& operator=(const line_source&) = delete;

    // The next line; false at the end of the file. A read error, a damaged compressed
    // stream or a NUL byte throws.
    bool next(std::string* line) {
        line->clear();
        for (;;) {
            if (at_ == got_ && !refill()) {
                if (line->empty()) return false;
                break;  // a last line without its line end
            }
            const char* start = buf_ + at_;
            const void* nl = std::memchr(start, '\n', got_ - at_);
            const std::size_t n =
                nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : got_ - at_;
            line->append(start, n);
            at_ += n;
            if (nl) {
                ++at_;
                break;
            }
        }
        ++line_no_;
        if (std::memchr(line->data(), '\0', line->size()) != nullptr)
            fail("holds a NUL byte: the file is damaged");
        while (!line->empty() && line->back() == '\r') line->pop_back();
        return true;
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw import_failure(path_ + " line " + std::to_string(line_no_) + ": " + what);
    }

    long line_no() const { return line_no_; }
    const std::string& path() const { return path_; }

  private:
    bool refill() {
        at_ = got_ = 0;
        const int n = gzread(file_, buf_, sizeof buf_);
        int err = Z_OK;
        const char* text = gzerror(file_, &err);
        // A compressed stream cut short reads as its end with an error set.
        if (n < 0 || (n == 0 && err != Z_OK && err != Z_STREAM_END)) {
            throw import_failure(path_ + ": read error after line " + std::to_string(line_no_) +
                                 " (" + (err == Z_ERRNO ? std::strerror(errno) : text) + ")");
        }
        got_ = static_cast<std::size_t>(n);
        return got_ > 0;
    }

    std::string path_;
    gzFile file_ = nullptr;
    long line_no_ = 0;
    char buf_[1 << 16];
    std::size_t at_ = 0, got_ = 0;
};

// The "I"/"A" line and the version line that open every X-Plane file; gives the data
// cycle named in the version line.
std::string read_preamble(line_source& src, long version) {
    std::string line;
    if (!src.next(&line)) src.fail("empty file");
    std::string_view first = rest_after_tokens(line, 0);
    if (!(first.empty() || first == "I" || first == "A")) src.fail("expected \"I\" or \"A\"");
    if (!src.next(&line)) src.fail("no version line");
    auto tokens = split_tokens(line);
    long found = 0;
    if (tokens.empty() || !parse_int(tokens[0], &found)) src.fail("no version number");
    if (found != version) {
        src.fail("version " + std::to_string(found) + ", expected " + std::to_string(version));
    }
    size_t at = line.find("data cycle ");
    if (at == std::string::npos) return "";
    auto cycle = split_tokens(std::string_view(line).substr(at + 11));
    if (cycle.empty()) return "";
    std::string text(cycle[0]);
    while (!text.empty() && (text.back() == ',' || text.back() == '.')) text.pop_back();
    return text;
}

// A data row: false at the end row "99"; blank lines skipped. Every X-Plane data file
// ends with that row, so a file that ends before it was cut short (a copy broken off,
// a full disk) and is refused rather than imported in part.
bool next_row(line_source& src, std::string* line, std::vector<std::string_view>* tokens) {
    while (src.next(line)) {
        *tokens = split_tokens(*line);
        if (tokens->empty()) continue;
        if ((*tokens)[0] == "99" && tokens->size() == 1) return false;
        return true;
    }
    throw import_failure(src.path() + ": ends after line " + std::to_string(src.line_no()) +
                         " without its \"99\" end row: the file is cut short");
}

long need_int(line_source& src, std::string_view token, const char* what) {
    long v = 0;
    if (!parse_int(token, &v)) src.fail(std::string("bad ") + what + " " + echo_text(token));
    return v;
}

double need_double(line_source& src, std::string_view token, const char* what) {
    double v = 0;
    if (!parse_double(token, &v)) {
        src.fail(std::string("bad ") + what + " " + echo_text(token));
    }
    return v;
}

xp_point need_point(line_source& src, std::string_view lat, std::string_view lon) {
    xp_point p{};
    if (!parse_degrees(lat, false, &p.lat) || p.lat > 90 * 3600000 || p.lat < -90 * 3600000) {
        src.fail("bad latitude " + echo_text(lat));
    }
    if (!parse_degrees(lon, true, &p.lon)) src.fail("bad longitude " + echo_text(lon));
    return p;
}

void need_fields(line_source& src, const std::vector<std::string_view>& tokens, size_t n) {
    if (tokens.size() < n) {
        src.fail("row " + cut_text(tokens[0]) + " has " + std::to_string(tokens.size()) +
                 " fields, needs " + std::to_string(n));
    }
}

// "DDMMSST" + hemisphere, the WXL form of a latitude (3 degree digits for a longitude).
bool parse_wxl_angle(std::string_view text, int deg_digits, char positive, char negative,
                     int32_t* coord) {
    if (static_cast<int>(text.size()) != deg_digits + 6) return false;
    int64_t v[4] = {0, 0, 0, 0};
    const int widths[4] = {deg_digits, 2, 2, 1};
    size_t at = 0;
    for (int f = 0; f < 4; ++f) {
        for (int k = 0; k < widths[f]; ++k, ++at) {
            char c = text[at];
            if (c == ' ') c = '0';
            if (c < '0' || c > '9') return false;
            v[f] = v[f] * 10 + (c - '0');
        }
    }
    if (v[1] >= 60 || v[2] >= 60) return false;
    int64_t mas = v[0] * 3600000 + v[1] * 60000 + v[2] * 1000 + v[3] * 100;
    char hemi = text[at];
    if (hemi == negative) {
        mas = -mas;
    } else if (hemi != positive) {
        return false;
    }
    *coord = static_cast<int32_t>(mas);
    return true;
}

}  // namespace

std::string xp_find_file(const std::string& dir, const std::string& base) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const std::string& name : {base, base + ".gz"}) {
        fs::path p = fs::path(dir) / name;
        // Anything under the name is read, so that a special file is refused by name.
        if (fs::exists(fs::symlink_status(p, ec))) return p.string();
    }
    return "";
}

void xp_read_apt(const std::string& path, xp_data* data) {
    line_source src(path);
    std::string cycle = read_preamble(src, 1000);
    if (data->cycle.empty()) data->cycle = cycle;
    std::string line;
    std::vector<std::string_view> t;
    size_t airports_before = data->airports.size();  // rows belong to the last header
    while (next_row(src, &line, &t)) {
        long code = need_int(src, t[0], "row code");
        if (code == XP_LAND_AIRPORT || code == XP_SEAPLANE_BASE || code == XP_HELIPORT) {
            need_fields(src, t, 5);
            xp_airport a;
            a.code = static_cast<int>(code);
            a.elev = static_cast<int>(need_int(src, t[1], "elevation"));
            a.ident = std::string(t[4]);
            a.name = std::string(rest_after_tokens(line, 5));
            a.line = src.line_no();
            data->airports.push_back(std::move(a));
        } else if (code == 100 || code == 101 || code == 102) {
            if (data->airports.size() == airports_before) src.fail("runway row before any airport");
            xp_runway r{};
            if (code == 100) {
                need_fields(src, t, 20);
                r.end1 = need_point(src, t[9], t[10]);
                r.end2 = need_point(src, t[18], t[19]);
            } else if (code == 101) {
                need_fields(src, t, 9);
                r.end1 = need_point(src, t[4], t[5]);
                r.end2 = need_point(src, t[7], t[8]);
            } else {
                need_fields(src, t, 4);
                r.end1 = r.end2 = need_point(src, t[2], t[3]);
                r.helipad = true;
            }
            data->airports.back().runways.push_back(r);
        }
    }
}

void xp_read_nav(const std::string& path, xp_data* data) {
    line_source src(path);
    std::string cycle = read_preamble(src, 810);
    if (data->cycle.empty()) data->cycle = cycle;
    std::string line;
    std::vector<std::string_view> t;
    while (next_row(src, &line, &t)) {
        long code = need_int(src, t[0], "row code");
        bool with_airport = code == XP_ILS_LOC || code == XP_LOC || code == XP_OUTER_MARKER;
        bool plain = code == XP_NDB || code == XP_VOR || code == XP_DME_PAIRED || code == XP_DME;
        if (!plain && !with_airport) continue;
        need_fields(src, t, 8);
        xp_navaid n;
        n.code = static_cast<int>(code);
        n.pos = need_point(src, t[1], t[2]);
        n.elev = static_cast<int>(need_int(src, t[3], "elevation"));
        n.freq = static_cast<int>(need_int(src, t[4], "frequency"));
        n.range = static_cast<int>(need_int(src, t[5], "range"));
        n.field7 = need_double(src, t[6], "variation or course");
        n.ident = std::string(t[7]);
        n.line = src.line_no();
        if (with_airport) {
            need_fields(src, t, 10);
            n.airport = std::string(t[8]);
            n.name = std::string(rest_after_tokens(line, 10));
        } else {
            n.name = std::string(rest_after_tokens(line, 8));
        }
        data->navaids.push_back(std::move(n));
    }
}

void xp_read_fix(const std::string& path, xp_data* data) {
    line_source src(path);
    read_preamble(src, 600);
    std::string line;
    std::vector<std::string_view> t;
    while (next_row(src, &line, &t)) {
        if (t.size() != 3) src.fail("expected latitude, longitude and identifier");
        xp_fix f;
        f.pos = need_point(src, t[0], t[1]);
        f.ident = std::string(t[2]);
        f.line = src.line_no();
        data->fixes.push_back(std::move(f));
    }
}

void xp_read_awy(const std::string& path, xp_data* data) {
    line_source src(path);
    read_preamble(src, 640);
    std::string line;
    std::vector<std::string_view> t;
    while (next_row(src, &line, &t)) {
        if (t.size() < 10) src.fail("expected 10 fields, found " + std::to_string(t.size()));
        xp_segment s;
        s.ident1 = std::string(t[0]);
        s.pos1 = need_point(src, t[1], t[2]);
        s.ident2 = std::string(t[3]);
        s.pos2 = need_point(src, t[4], t[5]);
        s.level = static_cast<int>(need_int(src, t[6], "level"));
        if (s.level != 1 && s.level != 2)
            src.fail("level " + std::to_string(s.level) + ", expected 1 or 2");
        s.base = static_cast<int>(need_int(src, t[7], "base"));
        s.top = static_cast<int>(need_int(src, t[8], "top"));
        if (s.base < 0 || s.top < 0) src.fail("negative altitude");
        std::string_view names = rest_after_tokens(line, 9);  // names may hold blanks
        size_t start = 0;
        while (start <= names.size()) {
            size_t dash = names.find('-', start);
            if (dash == std::string_view::npos) dash = names.size();
            if (dash > start) s.names.emplace_back(names.substr(start, dash - start));
            start = dash + 1;
        }
        if (s.names.empty()) src.fail("no airway name");
        s.line = src.line_no();
        data->segments.push_back(std::move(s));
    }
}

void xp_read_metar(const std::string& path, xp_data* data) {
    line_source src(path);
    std::string line;
    while (src.next(&line)) {
        auto t = split_tokens(line);
        if (t.empty() || t[0][0] == '#') continue;
        if (t.size() != 1) src.fail("expected one identifier");
        data->metar.emplace_back(t[0]);
    }
    data->have_metar = true;
}

xp_data xp_read_dir(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) throw import_failure(dir + ": no such directory");
    xp_data data;
    struct reader {
        const char* base;
        void (*read)(const std::string&, xp_data*);
        bool required;
    };
    // nav.dat first: its version line names the data cycle.
    const reader readers[] = {{"nav.dat", xp_read_nav, true},
                              {"apt.dat", xp_read_apt, true},
                              {"fix.dat", xp_read_fix, true},
                              {"awy.dat", xp_read_awy, true},
                              {"metar.dat", xp_read_metar, false}};
    for (const reader& r : readers) {
        std::string path = xp_find_file(dir, r.base);
        if (path.empty()) {
            if (r.required) throw import_failure(dir + ": no " + r.base + " or " + r.base + ".gz");
            continue;
        }
        r.read(path, &data);
    }
    return data;
}

std::vector<wxl_station> wxl_read(const std::string& path) {
    line_source src(path);
    std::vector<wxl_station> stations;
    std::string line;
    while (src.next(&line)) {
        if (line.empty() || line[0] == '*') continue;  // continuation records
        if (line.size() < 22) src.fail("record too short");
        wxl_station s;
        s.ident = std::string(rest_after_tokens(std::string_view(line).substr(0, 5), 0));
        if (s.ident.empty()) src.fail("no location identifier");
        if (!parse_wxl_angle(std::string_view(line).substr(5, 8), 2, 'N', 'S', &s.pos.lat)) {
            src.fail("bad latitude " + echo_text(line.substr(5, 8)));
        }
        int32_t east = 0;
        if (!parse_wxl_angle(std::string_view(line).substr(13, 9), 3, 'E', 'W', &east)) {
            src.fail("bad longitude " + echo_text(line.substr(13, 9)));
        }
        s.pos.lon = -east;  // internal longitudes are west positive
        if (line.size() > 59) {
            for (auto tok : split_tokens(std::string_view(line).substr(59)))
                s.services.emplace_back(tok);
        }
        s.line = src.line_no();
        stations.push_back(std::move(s));
    }
    return stations;
}
