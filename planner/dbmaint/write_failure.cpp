// The error box of a refused write and the reopening of the database after it.
#include "planner/dbmaint/write_failure.h"

#include "navdb/navdb.h"
#include "planner/screen/message.h"

namespace {

// The room of an error box line beside its " <Ctl-Z to continue>".
constexpr std::size_t BOX_TEXT_WIDTH = 58;

}  // namespace

std::string box_line(const std::string& text, std::size_t width) {
    if (text.size() <= width) return text;
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::size_t slash = word.rfind('/');
        out += slash == std::string::npos ? word : word.substr(slash + 1);
        if (end < text.size()) out += ' ';
        at = end + 1;
    }
    return out;
}

void report_write_failure() {
    error_box(box_line(ap_last_error(), BOX_TEXT_WIDTH).c_str());
    if (ap_open(AP_MODE_FULL) != AP_OPEN_OK)
        error_box(box_line(ap_last_error(), BOX_TEXT_WIDTH).c_str());
}
