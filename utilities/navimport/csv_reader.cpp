// csv_reader.cpp - rows of comma-separated files through libcsv, with their lines.
//
// The input is cut into lines here and each line is given to libcsv whole, so the
// number of the line being parsed is always known: a row starts on the first line that
// is fed while no row is open (libcsv's parser state says whether one is). The lines
// of an open row are kept until it ends, so that reading can start again just after
// its first line when the row turns out to be broken.
#include "utilities/navimport/csv_reader.h"

#include <csv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <utility>

#include "platform/files.h"
#include "utilities/navimport/xp_input.h"

namespace {

constexpr size_t MAX_LINE_BYTES = size_t{1} << 20;  // no published row comes near this
constexpr int ROW_NOT_BEGUN = 0;                    // libcsv's state between rows

bool is_blank_line(std::string_view line) {
    for (char c : line) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
}

std::string trimmed(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return std::string(s.substr(a, b - a));
}

}  // namespace

struct csv_reader::state {
    csv_parser parser{};
    bool parser_ready = false;
    row_handler on_row;
    error_handler on_error;

    std::string partial;                             // bytes of a line whose end has not come yet
    bool skipping = false;                           // dropping the rest of an overlong line
    long next_line = 1;                              // number of the next line cut from the input
    std::deque<std::pair<long, std::string>> queue;  // lines waiting to be parsed

    long line = 0;        // line being parsed
    bool in_row = false;  // a row is open
    long row_start = 0;
    std::vector<std::pair<long, std::string>> row_lines;  // the open row's lines
    csv_row row;
    std::vector<csv_row> done;  // rows finished by the last call into libcsv
    bool row_ended = false;     // a row ended within the line being parsed

    void start_parser() {
        if (parser_ready) csv_free(&parser);
        parser_ready = csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) == 0;
    }

    static void on_field(void* data, size_t len, void* self) {
        auto* s = static_cast<state*>(self);
        s->row.fields.emplace_back(static_cast<const char*>(data), len);
    }
    static void on_row_end(int, void* self) {
        auto* s = static_cast<state*>(self);
        s->row.line = s->row_start;
        s->done.push_back(std::move(s->row));
        s->row = csv_row{};
        s->row_start = s->line;  // a row that follows on the same line (after a lone CR)
        s->row_ended = true;
    }

    void deliver() {
        for (csv_row& r : done) on_row(r);
        done.clear();
    }

    // Forgets the open row and starts the parser afresh; with `retry`, the lines of the
    // row after its first are parsed again.
    void drop_row(bool retry) {
        start_parser();
        row = csv_row{};
        in_row = false;
        if (retry && row_lines.size() > 1) {
            for (size_t i = row_lines.size(); i-- > 1;) queue.push_front(std::move(row_lines[i]));
        }
        row_lines.clear();
    }

    void parse_line(long number, std::string text) {
        line = number;
        if (!in_row) {
            if (is_blank_line(text)) return;
            in_row = true;
            row_start = number;
            row_lines.clear();
        }
        if (!parser_ready) {
            on_error(row_start, "no memory for the row");
            drop_row(false);
            return;
        }
        row_ended = false;
        size_t used = csv_parse(&parser, text.data(), text.size(), on_field, on_row_end, this);
        // Rows that ended before a break on the same line are whole and are kept.
        deliver();
        if (used < text.size()) {
            int code = csv_error(&parser);
            std::string what = code == CSV_EPARSE ? "a quote out of place" : csv_strerror(code);
            if (number != row_start) what += " (on line " + std::to_string(number) + ")";
            on_error(row_start, what);
            drop_row(false);
            return;
        }
        if (parser.pstate == ROW_NOT_BEGUN) {
            in_row = false;
            row_lines.clear();
            return;
        }
        // A row begun after a lone CR owns only this line of the ones kept so far.
        if (row_ended) row_lines.clear();
        row_lines.emplace_back(number, std::move(text));
        if (static_cast<long>(row_lines.size()) > CSV_MAX_ROW_LINES) {
            on_error(row_start, "a quoted field is not closed within " +
                                    std::to_string(CSV_MAX_ROW_LINES) + " lines");
            drop_row(true);
        }
    }

    void run_queue() {
        while (!queue.empty()) {
            auto [number, text] = std::move(queue.front());
            queue.pop_front();
            parse_line(number, std::move(text));
        }
    }
};

csv_reader::csv_reader(row_handler on_row, error_handler on_error) : s_(new state) {
    s_->on_row = std::move(on_row);
    s_->on_error = std::move(on_error);
    s_->start_parser();
}

csv_reader::~csv_reader() {
    if (s_->parser_ready) csv_free(&s_->parser);
}

void csv_reader::feed(std::string_view bytes) {
    state& s = *s_;
    while (!bytes.empty()) {
        size_t nl = bytes.find('\n');
        std::string_view piece =
            bytes.substr(0, nl == std::string_view::npos ? bytes.size() : nl + 1);
        bytes.remove_prefix(piece.size());
        if (!s.skipping) s.partial.append(piece);
        if (nl == std::string_view::npos) {
            if (!s.skipping && s.partial.size() > MAX_LINE_BYTES) {
                s.on_error(s.next_line,
                           "a line longer than " + std::to_string(MAX_LINE_BYTES) + " bytes");
                s.partial.clear();
                s.skipping = true;
            }
            break;
        }
        long number = s.next_line++;
        if (s.skipping) {
            // The overlong line ends here; the row it belonged to is gone.
            s.skipping = false;
            s.drop_row(false);
            continue;
        }
        s.queue.emplace_back(number, std::move(s.partial));
        s.partial.clear();
        s.run_queue();
    }
}

void csv_reader::finish() {
    state& s = *s_;
    if (!s.partial.empty() && !s.skipping) {
        s.queue.emplace_back(s.next_line++, std::move(s.partial));
        s.run_queue();
    }
    s.partial.clear();
    s.skipping = false;
    for (;;) {
        if (!s.in_row || !s.parser_ready) break;
        if (csv_fini(&s.parser, state::on_field, state::on_row_end, &s) == 0) {
            s.deliver();
            s.in_row = false;
            s.row_lines.clear();
            break;
        }
        s.done.clear();
        s.on_error(s.row_start, "a quoted field is not closed at the end of the file");
        s.drop_row(true);
        s.run_queue();
    }
    s.start_parser();
}

int csv_columns::find(std::string_view name) const {
    for (size_t i = 0; i < names.size(); ++i) {
        if (trimmed(names[i]) == name) return static_cast<int>(i);
    }
    return -1;
}

void csv_each_row(const std::string& path, const std::string& label,
                  const std::function<void(const csv_columns&)>& on_header,
                  const std::function<void(const csv_record&)>& on_row,
                  std::vector<std::string>* refused) {
    file_ptr in(file_open(path.c_str(), "rb"));  // a regular file only
    if (!in) throw import_failure("cannot open " + file_error_text(path));
    csv_columns header;
    bool have_header = false;
    auto refuse = [&](long line, const std::string& why) {
        refused->push_back(label + " line " + std::to_string(line) + ": " + why);
    };
    csv_reader reader(
        [&](csv_row& row) {
            if (!have_header) {
                header.names = std::move(row.fields);
                have_header = true;
                on_header(header);
                return;
            }
            if (row.fields.size() != header.names.size()) {
                refuse(row.line, std::to_string(row.fields.size()) + " fields, the header has " +
                                     std::to_string(header.names.size()));
                return;
            }
            on_row(csv_record{&row});
        },
        refuse);
    std::vector<char> buffer(size_t{1} << 16);
    bool first = true;
    for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0;) {
        std::string_view bytes(buffer.data(), got);
        // A UTF-8 byte-order mark, which some editors write, is no part of the header.
        if (first && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        first = false;
        reader.feed(bytes);
    }
    if (std::ferror(in.get()))
        throw import_failure(path + ": read error (" + std::strerror(errno) + ")");
    reader.finish();
    if (!have_header) throw import_failure(path + ": no header row");
}
