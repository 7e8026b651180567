// Reading the fields of a command line or a script line: each reader gives the value, or says
// in words fit for a message what is wrong with the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexmor {

// What is wrong with a field; nothing when it reads well.
using FieldProblem = std::optional<std::string>;

// The text in single quotes, as the messages show what the user wrote.
std::string Quoted(std::string_view text);

// A decimal number of digits only (no sign, no spaces), first..last inclusive. `what` names
// the field in the message.
FieldProblem ParseDecimal(std::string_view text, uint32_t first, uint32_t last,
                          std::string_view what, uint32_t& result);

}  // namespace vexmor
