#include "analysis/symbols.h"

#include <charconv>
#include <system_error>

#include "core/machine/file_read.h"

namespace vexmor {

namespace {

// The next field of a line, and the line after it.
std::string_view TakeField(std::string_view& line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t start = 0;
    while (start < line.size() && blank(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !blank(line[end])) ++end;
    const std::string_view field = line.substr(start, end - start);
    line.remove_prefix(end);
    return field;
}

}  // namespace

SymbolTable ParseSymbols(std::string_view text) {
    SymbolTable symbols;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.substr(0, 3) == "---") continue;  // the header and the end line
        const std::string_view name = TakeField(line);
        const std::string_view value = TakeField(line);
        if (name.empty() || value.empty() || value.size() > 4) continue;
        uint16_t number = 0;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, number, 16);
        if (error != std::errc{} || stop != end) continue;
        symbols.insert_or_assign(std::string(name), number);
    }
    return symbols;
}

bool ReadSymbolFile(const std::string& path, SymbolTable& symbols, std::string& reason) {
    std::string text;
    const FileRead file = ReadBoundedFile(path, kSymbolFileBound, text);
    if (!file.read) {
        reason = file.reason;
        return false;
    }
    symbols = ParseSymbols(text);
    return true;
}

}  // namespace vexmor
