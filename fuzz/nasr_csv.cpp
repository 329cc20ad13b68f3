// The CSV row reader of the NASR import on any bytes, fed in pieces of the sizes the
// first byte chooses: every row starts on a line that exists, rows come in line order,
// and a refusal names a line as well.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "utilities/navimport/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = size_t(data[0] % 64) + 1;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    long lines = 1;
    for (char c : bytes) lines += c == '\n';
    long last = 0;
    csv_reader reader(
        [&](csv_row& row) {
            if (row.line < 1 || row.line > lines || row.line < last) std::abort();
            last = row.line;
        },
        [&](long line, const std::string&) {
            if (line < 1 || line > lines) std::abort();
        });
    for (size_t at = 0; at < bytes.size(); at += piece) reader.feed(bytes.substr(at, piece));
    reader.finish();
    return 0;
}
