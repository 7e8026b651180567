#include "runner/text_fields.h"

#include <charconv>
#include <system_error>

namespace vexmor {

std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted.append(text).push_back('\'');
    return quoted;
}

FieldProblem ParseDecimal(std::string_view text, uint32_t first, uint32_t last,
                          std::string_view what, uint32_t& result) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || stop != end ||
        (error != std::errc{} && error != std::errc::result_out_of_range)) {
        return std::string(what) + ": " + Quoted(text) + " is not a decimal number";
    }
    if (error == std::errc::result_out_of_range || value < first || value > last) {
        return std::string(what) + ": " + std::string(text) + " is out of range (" +
               std::to_string(first) + " to " + std::to_string(last) + ")";
    }
    result = value;
    return std::nullopt;
}

}  // namespace vexmor
