// xp_input.cpp - readers of the published data files.
#include "utilities/navimport/xp_input.h"

#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>

#include "platform/files.h"
#include "utilities/navimport/text.h"

namespace {

// Echoed text from a file is cut to this many characters: a damaged file may hold a
// "token" of megabytes.
constexpr std::size_t ECHO_MAX = 40;

// A token as an error message shows it, cut to a readable length.
std::string cut_text(std::string_view text) {
    // The full length is added after the cut, so that a reader can tell a damaged token from one
    // that is merely long.
    if (text.size() <= ECHO_MAX) return std::string(text);
    return std::string(text.substr(0, ECHO_MAX)) + "... (" + std::to_string(text.size()) +
           " characters)";
}

// The same in quotes.
std::string echo_text(std::string_view text) {
    return "\"" + cut_text(text) + "\"";
}

// The most a data file may hold once inflated: a whole-world apt.dat is a few hundred
// megabytes, and a compressed file that claims more is damaged or hostile.
constexpr std::size_t FILE_MAX = std::size_t{1} << 30;

// A buffer of bytes left as they come: the inflated data files are large, and filling
// them with zeros first costs as much as a good part of inflating them.
class byte_buffer {
  public:
    char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }

    // n bytes, their contents undefined; throws std::bad_alloc.
    void allocate(std::size_t n) {
        bytes_.reset(new char[n]);
        size_ = n;
    }
    // Grows to n bytes keeping the first `keep`.
    void grow(std::size_t n, std::size_t keep) {
        std::unique_ptr<char[]> more(new char[n]);
        std::memcpy(more.get(), bytes_.get(), keep);
        bytes_ = std::move(more);
        size_ = n;
    }

  private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

// The gzip members of `packed` inflated one after the other, as gunzip does; bytes after
// the last member that are no gzip member are ignored. Gives the length inflated, or
// false for damaged or cut-short data, or more than FILE_MAX bytes.
bool inflate_gzip(const byte_buffer& packed, std::size_t packed_length, byte_buffer* text,
                  std::size_t* length) {
    struct decompressor_free {
        void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
    };
    std::unique_ptr<libdeflate_decompressor, decompressor_free> d(libdeflate_alloc_decompressor());
    if (!d) throw std::bad_alloc();
    const auto* in_bytes = reinterpret_cast<const unsigned char*>(packed.data());
    // The last four bytes give the size of the last member (modulo 4 GiB): a first guess,
    // taken where deflate could give that much (at most 1032 bytes a byte).
    const unsigned char* tail = in_bytes + packed_length - 4;
    const std::size_t last_size = std::size_t{tail[0]} | std::size_t{tail[1]} << 8 |
                                  std::size_t{tail[2]} << 16 | std::size_t{tail[3]} << 24;
    const std::size_t plausible =
        packed_length <= FILE_MAX / 1032 ? packed_length * 1032 : FILE_MAX;
    const std::size_t guess = last_size <= plausible ? last_size : packed_length * 4;
    text->allocate(std::min(FILE_MAX, std::max<std::size_t>(guess, 4096) + 1));
    std::size_t in = 0, out = 0;
    while (in + 2 <= packed_length && in_bytes[in] == 0x1f && in_bytes[in + 1] == 0x8b) {
        std::size_t used_in = 0, made = 0;
        const libdeflate_result r =
            libdeflate_gzip_decompress_ex(d.get(), in_bytes + in, packed_length - in,
                                          text->data() + out, text->size() - out, &used_in, &made);
        if (r == LIBDEFLATE_INSUFFICIENT_SPACE) {
            if (text->size() == FILE_MAX) return false;
            text->grow(std::min(FILE_MAX, text->size() * 2), out);
            continue;
        }
        if (r != LIBDEFLATE_SUCCESS) return false;
        in += used_in;
        out += made;
    }
    *length = out;
    return true;
}

// Lines of a plain or gzip-compressed text file (told apart by the gzip magic bytes),
// without their line ends, with the number of the line last read. The file is read and
// inflated whole, once. Any byte may come; a NUL, which no text file holds, is taken for
// damage.
class line_source {
  public:
    explicit line_source(const std::string& path) : path_(path) {
        std::size_t raw_length = 0;
        byte_buffer raw = read_whole(path, &raw_length);
        const bool gzip = raw_length >= 2 && static_cast<unsigned char>(raw.data()[0]) == 0x1f &&
                          static_cast<unsigned char>(raw.data()[1]) == 0x8b;
        if (!gzip) {
            text_ = std::move(raw);
            length_ = raw_length;
        } else if (raw_length < 18 || !inflate_gzip(raw, raw_length, &text_, &length_)) {
            throw import_failure(path +
                                 ": read error (the compressed data is damaged, cut "
                                 "short or larger than " +
                                 std::to_string(FILE_MAX >> 20) + " MB)");
        }
        const void* nul = length_ ? std::memchr(text_.data(), '\0', length_) : nullptr;
        nul_at_ =
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text_.data()) : length_;
    }
    line_source(const line_source&) = delete;
    line_source& operator=(const line_source&) = delete;

    // The next line; false at the end of the file. A NUL byte throws.
    bool next(std::string_view* line) {
        if (at_ >= length_) return false;
        const char* start = text_.data() + at_;
        const std::size_t left = length_ - at_;
        const void* nl = std::memchr(start, '\n', left);
        const std::size_t n =
            nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : left;
        ++line_no_;
        if (nul_at_ < at_ + n) fail("holds a NUL byte: the file is damaged");
        at_ += n + (nl ? 1 : 0);
        *line = std::string_view(start, n);
        while (!line->empty() && line->back() == '\r') line->remove_suffix(1);
        return true;
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw import_failure(path_ + " line " + std::to_string(line_no_) + ": " + what);
    }

    // The number of the line last read, counted from 1; 0 before the first.
    long line_no() const { return line_no_; }
    const std::string& path() const { return path_; }

  private:
    // The file's bytes, read in one piece of the size it has.
    byte_buffer read_whole(const std::string& path, std::size_t* length) const {
        // Only a regular file is opened: a FIFO or a device would block or never end, and
        // a directory reads as nothing.
        const int fd = file_open_fd(path.c_str(), "rb");
        if (fd < 0) {
            if (errno == EISDIR || errno == ESPIPE)
                throw import_failure("cannot open " + file_error_text(path));
            throw import_failure(path + ": cannot open (" + std::strerror(errno) + ")");
        }
        file_ptr f(fdopen(fd, "rb"));
        if (!f) ::close(fd);
        struct stat st {};
        if (!f || fstat(fileno(f.get()), &st) != 0)
            throw import_failure(path + ": cannot open (" + std::strerror(errno) + ")");
        if (static_cast<std::size_t>(st.st_size) > FILE_MAX)
            throw import_failure(path + ": larger than " + std::to_string(FILE_MAX >> 20) +
                                 " MB: not a data file");
        byte_buffer raw;
        raw.allocate(static_cast<std::size_t>(st.st_size));
        const std::size_t got =
            std::fread(raw.data(), 1, static_cast<std::size_t>(st.st_size), f.get());
        if (got != static_cast<std::size_t>(st.st_size) || std::ferror(f.get()))
            throw import_failure(path + ": read error (" +
                                 (std::ferror(f.get()) ? std::strerror(errno) : "cut short") + ")");
        *length = got;
        return raw;
    }

    std::string path_;
    byte_buffer text_;
    std::size_t length_ = 0;  // bytes of text_ that hold the file
    std::size_t nul_at_ = 0;  // offset of the first NUL, or length_ when there is none
    std::size_t at_ = 0;
    long line_no_ = 0;
};

// The "I"/"A" line and the version line that open every X-Plane file; gives the data
// cycle named in the version line.
std::string read_preamble(line_source& src, long version) {
    std::string_view line;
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

// The end row "99" alone on its line.
bool is_end_row(std::string_view line, std::string_view first) {
    return first == "99" && rest_after_tokens(line, 1).empty();
}

// The next data row's line and its first token: false at the end row "99"; blank lines
// skipped. Every X-Plane data file ends with that row, so a file that ends before it was
// cut short (a copy broken off, a full disk) and is refused rather than imported in part.
bool next_row_start(line_source& src, std::string_view* line, std::string_view* first) {
    while (src.next(line)) {
        *first = rest_after_tokens(*line, 0);
        if (first->empty()) continue;
        *first = first->substr(0, std::min(first->size(), first->find_first_of(" \t\r\n")));
        return !is_end_row(*line, *first);
    }
    throw import_failure(src.path() + ": ends after line " + std::to_string(src.line_no()) +
                         " without its \"99\" end row: the file is cut short");
}

// The same with the row split into its tokens.
bool next_row(line_source& src, std::string_view* line, std::vector<std::string_view>* tokens) {
    std::string_view first;
    if (!next_row_start(src, line, &first)) return false;
    split_tokens(*line, tokens);
    return true;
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
    // parse_degrees allows up to 180 degrees, so the tighter limit for a latitude, 324000000
    // either way, is tested here.
    if (!parse_degrees(lat, false, &p.lat) || p.lat > 90 * 3600000 || p.lat < -90 * 3600000) {
        src.fail("bad latitude " + echo_text(lat));
    }
    // The file gives longitudes east positive; the flag turns the sign.
    if (!parse_degrees(lon, true, &p.lon)) src.fail("bad longitude " + echo_text(lon));
    return p;
}

void need_fields(line_source& src, const std::vector<std::string_view>& tokens, size_t n) {
    // Has to run before fields are taken by index. The message uses tokens[0], which exists
    // because next_row skips empty rows.
    if (tokens.size() < n) {
        src.fail("row " + cut_text(tokens[0]) + " has " + std::to_string(tokens.size()) +
                 " fields, needs " + std::to_string(n));
    }
}

// "DDMMSST" + hemisphere, the WXL form of a latitude (3 degree digits for a longitude).
bool parse_wxl_angle(std::string_view text, int deg_digits, char positive, char negative,
                     int32_t* coord) {
    // The digits take deg_digits + 5 places and the hemisphere letter one more: 8 characters for a
    // latitude, 9 for a longitude.
    if (static_cast<int>(text.size()) != deg_digits + 6) return false;
    int64_t v[4] = {0, 0, 0, 0};
    const int widths[4] = {deg_digits, 2, 2, 1};
    size_t at = 0;
    for (int f = 0; f < 4; ++f) {
        for (int k = 0; k < widths[f]; ++k, ++at) {
            char c = text[at];
            // A blank in a digit's place counts as zero.
            if (c == ' ') c = '0';
            if (c < '0' || c > '9') return false;
            v[f] = v[f] * 10 + (c - '0');
        }
    }
    if (v[1] >= 60 || v[2] >= 60) return false;
    // "4038405N" is 40 degrees, 38 minutes, 40.5 seconds: 144000000 + 2280000 + 40000 + 500 =
    // 146320500.
    int64_t mas = v[0] * 3600000 + v[1] * 60000 + v[2] * 1000 + v[3] * 100;
    // The loops have moved past the last digit, so this is the hemisphere letter.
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
    std::string_view line;
    std::vector<std::string_view> t;
    size_t airports_before = data->airports.size();  // rows belong to the last header
    std::string_view first;
    // Most rows (taxiways, pavement, signs) are passed over on their row code alone.
    while (next_row_start(src, &line, &first)) {
        long code = need_int(src, first, "row code");
        const bool header =
            code == XP_LAND_AIRPORT || code == XP_SEAPLANE_BASE || code == XP_HELIPORT;
        if (!header && code != 100 && code != 101 && code != 102) continue;
        split_tokens(line, &t);
        if (header) {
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
    std::string_view line;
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
    std::string_view line;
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
    std::string_view line;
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
    std::string_view line;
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
    constexpr std::size_t APT = 1;
    auto read_one = [&dir](const reader& r, xp_data* into) -> std::exception_ptr {
        try {
            std::string path = xp_find_file(dir, r.base);
            if (path.empty()) {
                if (r.required)
                    throw import_failure(dir + ": no " + r.base + " or " + r.base + ".gz");
                return nullptr;
            }
            r.read(path, into);
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    };
    // apt.dat, several times all the others together, is read on a thread of its own
    // while the others are read here. A failure is reported as if the files were read
    // one after the other: the first in the readers' order.
    xp_data data, airports;
    std::future<std::exception_ptr> apt_read =
        std::async(std::launch::async, read_one, readers[APT], &airports);
    std::exception_ptr failures[std::size(readers)];
    for (std::size_t k = 0; k < std::size(readers); ++k)
        if (k != APT && !(k > 0 && failures[0])) failures[k] = read_one(readers[k], &data);
    failures[APT] = apt_read.get();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    data.airports = std::move(airports.airports);
    if (data.cycle.empty()) data.cycle = airports.cycle;
    return data;
}

std::vector<wxl_station> wxl_read(const std::string& path) {
    line_source src(path);
    std::vector<wxl_station> stations;
    std::string_view line;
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
