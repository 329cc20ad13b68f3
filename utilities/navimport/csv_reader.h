// Comma-separated files as the FAA publishes them (RFC 4180: fields in double quotes
// may hold commas, doubled quotes and line breaks; rows end in LF or CR LF), read row
// by row through libcsv in its strict mode.
//
// csv_reader turns bytes into rows, each with the line it starts on (counting from 1).
// A row that breaks the quoting rules is not given as a row: it is reported once, with
// its first line, and reading goes on with the line after the one where it broke. A
// quoted field left open for more than CSV_MAX_ROW_LINES lines (or at the end of the
// input) is reported the same way, and reading goes on with the line after the row's
// first, so that one stray quote cannot swallow the rest of a file. Blank lines give
// no row. The reader never throws for any input and keeps at most one row in memory.
//
// csv_each_row reads a whole file through it: the first row is the header, every other
// row is handed over with the header's column count checked, and each refusal is a
// message naming the file and the line.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr long CSV_MAX_ROW_LINES = 100;

struct csv_row {
    long line = 0;  // line of the row's first character
    std::vector<std::string> fields;
};

class csv_reader {
  public:
    using row_handler = std::function<void(csv_row&)>;
    using error_handler = std::function<void(long line, const std::string& what)>;

    csv_reader(row_handler on_row, error_handler on_error);
    ~csv_reader();
    csv_reader(const csv_reader&) = delete;
    csv_reader& operator=(const csv_reader&) = delete;

    // Any number of bytes; a line may be split across calls.
    void feed(std::string_view bytes);
    // The end of the input: the last line and any row it leaves open.
    void finish();

    struct state;  // the parser and the row being read

  private:
    std::unique_ptr<state> s_;
};

// A header's columns by name (surrounding blanks ignored); -1 for a missing column.
struct csv_columns {
    std::vector<std::string> names;
    int find(std::string_view name) const;
};

// The fields of one data row as a view over csv_row, by column index.
struct csv_record {
    const csv_row* row;
    const std::string& operator[](int column) const { return row->fields[size_t(column)]; }
    long line() const { return row->line; }
};

// Reads `path` (named `label` in messages): the header row to `on_header`, which looks
// up its columns (and may throw import_failure for a missing one), then each data row
// to `on_row`. A row with another number of fields than the header, or a row the
// quoting rules refuse, goes to `refused` as "LABEL line N: why" instead. Throws
// import_failure when the file cannot be opened or read or holds no header.
void csv_each_row(const std::string& path, const std::string& label,
                  const std::function<void(const csv_columns&)>& on_header,
                  const std::function<void(const csv_record&)>& on_row,
                  std::vector<std::string>* refused);
