#include "analysis/symbols.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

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

bool ReadTextFile(const std::string& path, std::string& text, std::string& reason) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    text.clear();
    char block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        reason = std::strerror(error);
        return false;
    }
    return true;
}

bool ReadSymbolFile(const std::string& path, SymbolTable& symbols, std::string& reason) {
    std::string text;
    if (!ReadTextFile(path, text, reason)) return false;
    symbols = ParseSymbols(text);
    return true;
}

}  // namespace vexmor
