// DUAT forms and the text that leaves the program: the form's output name is accepted
// only as a file of the route directory, the filled form grows by no more than its
// fields, and escaped text holds no control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "planner/output/duat.h"
#include "platform/text_escape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    const std::string name(bytes.substr(0, end));
    if (duat_output_name_ok(name) && (name.find('/') != std::string::npos || name == ".." ||
                                      name == "." || name.empty() || text_has_controls(name)))
        std::abort();

    duat_fields fields;
    constexpr std::size_t FIELD = 40;
    for (std::string& t : fields.text) t = std::string(FIELD, 'F');
    const std::string_view body = bytes.substr(std::min(end + 1, bytes.size()));
    // Four bytes of code give at most one field: the form cannot be made to amplify.
    if (duat_fill(body, fields).size() > body.size() * (FIELD / 4 + 1)) std::abort();

    const std::string escaped = text_escape(bytes, 4096);
    if (text_has_controls(escaped) || escaped.size() > 4096 * 4 + 3) std::abort();
    return 0;
}
