#include "analysis/listing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "core/machine/file_read.h"

namespace vexmor {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A local label of dasm: ".loop" (scoped by SUBROUTINE and by each macro expansion) or "1$".
bool IsLocal(std::string_view name) {
    return !name.empty() && (name.front() == '.' || name.back() == '$');
}

// The source text from its first field on, without its comment, blanks made single spaces.
std::string Statement(std::string_view text) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '\'' && i + 1 < text.size()) {  // a character constant: 'x
            out += c;
            out += text[++i];
            continue;
        }
        if (!quoted && c == ';') break;
        if (Blank(c)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The value of a directive's operand: numbers ($hex, %binary, decimal), names the listing has
// given values so far, + - * / and brackets. Nothing for anything else.
class Expression {
  public:
    Expression(std::string_view text, const SymbolTable& values) : text_(text), values_(values) {}
    std::optional<long> Value() {
        const auto value = Sum();
        Skip();
        if (!value || pos_ != text_.size()) return std::nullopt;
        return value;
    }

  private:
    void Skip() {
        while (pos_ < text_.size() && Blank(text_[pos_])) ++pos_;
    }
    bool Take(char c) {
        Skip();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    std::optional<long> Sum() {
        auto value = Product();
        while (value) {
            if (Take('+')) {
                const auto right = Product();
                value = right ? std::optional<long>(*value + *right) : std::nullopt;
            } else if (Take('-')) {
                const auto right = Product();
                value = right ? std::optional<long>(*value - *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }
    std::optional<long> Product() {
        auto value = Term();
        while (value) {
            if (Take('*')) {
                const auto right = Term();
                value = right ? std::optional<long>(*value * *right) : std::nullopt;
            } else if (Take('/')) {
                const auto right = Term();
                value = right && *right != 0 ? std::optional<long>(*value / *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }
    std::optional<long> Number(int base) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        long value = 0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        const auto [stop, error] = std::from_chars(first, last, value, base);
        if (start == pos_ || error != std::errc{} || stop != last) return std::nullopt;
        return value;
    }
    std::optional<long> Term() {
        Skip();
        if (pos_ >= text_.size()) return std::nullopt;
        const char c = text_[pos_];
        if (c == '(' || c == '[') {
            ++pos_;
            const auto value = Sum();
            return Take(c == '(' ? ')' : ']') ? value : std::nullopt;
        }
        if (c == '-') {
            ++pos_;
            const auto value = Term();
            return value ? std::optional<long>(-*value) : std::nullopt;
        }
        if (c == '$') {
            ++pos_;
            return Number(16);
        }
        if (c == '%') {
            ++pos_;
            return Number(2);
        }
        if (std::isdigit(static_cast<unsigned char>(c))) return Number(10);
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                       text_[pos_] == '_' || text_[pos_] == '.'))
            ++pos_;
        const auto found = values_.find(text_.substr(start, pos_ - start));
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }

    std::string_view text_;
    const SymbolTable& values_;
    std::size_t pos_ = 0;
};

// One line of the listing, taken apart.
struct ListedLine {
    int32_t number = 0;
    bool uninitialised = false;  // in a SEG.U segment (dasm marks its address with U)
    bool known = false;          // the address is known (dasm writes ???? where it is not)
    uint32_t origin = 0;
    std::string bytes;     // the bytes field as listed: "a2 03", "00 3c 66 66*"
    bool skipped = false;  // in a false branch of IF (dasm marks it with -)
    std::string label;
    std::string op;         // the first field after the label, in lower case
    std::string statement;  // "sta GRP0": the instruction or directive as written
    std::string operand;    // what follows the first field
};

// The line with its tabs expanded to columns of eight: dasm lays its fields out by column and
// then writes the blanks as tabs where it can.
std::string ExpandTabs(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\t') {
            out.append(8 - out.size() % 8, ' ');
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// "     12  f000\t\t       a2 03\t\t      ldx\t#3": the line number, a blank, U or a blank, the
// address and " ????" where the address is not known (five blanks where it is). From the end of
// that, P, the fields stand in columns: the bytes from P + 13 (twelve wide), the mark "-" of a
// line that a false IF skips at P + 24, and the source from P + 25: a label right there, an
// instruction further in.
constexpr std::size_t kBytesColumn = 13;
constexpr std::size_t kBytesWidth = 12;
constexpr std::size_t kSkipColumn = 24;
constexpr std::size_t kSourceColumn = 25;

std::optional<ListedLine> ParseLine(std::string_view raw) {
    const std::string text = ExpandTabs(raw);
    ListedLine line;
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const std::size_t digits = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos == digits || pos + 2 > text.size() || text[pos] != ' ') return std::nullopt;
    std::from_chars(text.data() + digits, text.data() + pos, line.number);
    line.uninitialised = text[pos + 1] == 'U';
    if (text[pos + 1] != ' ' && !line.uninitialised) return std::nullopt;
    pos += 2;
    const std::size_t address = pos;
    while (pos < text.size() && IsHexDigit(text[pos])) ++pos;
    if (pos == address || pos - address > 8) return std::nullopt;
    std::from_chars(text.data() + address, text.data() + pos, line.origin, 16);
    line.known = text.compare(pos, 5, " ????") != 0;
    const std::size_t fields = pos + 5;
    if (text.size() > fields + kBytesColumn)
        line.bytes = TrimBlanks(std::string_view(text).substr(fields + kBytesColumn, kBytesWidth));
    if (text.size() > fields + kSkipColumn && text[fields + kSkipColumn] == '-') {
        line.skipped = true;
        return line;
    }
    if (text.size() <= fields + kSourceColumn) return line;
    std::string_view rest = std::string_view(text).substr(fields + kSourceColumn);
    if (!Blank(rest.front()) && rest.front() != ';') {
        std::size_t end = 0;
        while (end < rest.size() && !Blank(rest[end])) ++end;
        line.label = rest.substr(0, end);
        if (!line.label.empty() && line.label.back() == ':') line.label.pop_back();
        rest.remove_prefix(end);
    }
    line.statement = Statement(rest);
    const std::size_t space = line.statement.find(' ');
    line.op = Lower(line.statement.substr(0, space));
    if (space != std::string::npos) line.operand = line.statement.substr(space + 1);
    return line;
}

// The value of an equate as the bytes field shows it: "00 80" is 0080h.
std::optional<uint16_t> EquateValue(const std::string& bytes) {
    std::string digits;
    for (const char c : bytes) {
        if (c == '*') return std::nullopt;
        if (c != ' ') digits += c;
    }
    while (digits.size() > 4 && digits.front() == '0') digits.erase(0, 1);
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    uint16_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

std::string BaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

struct Macro {
    std::string file;
    int32_t line = 0;    // the line of its MAC
    int32_t length = 0;  // the lines between MAC and ENDM
};

// A macro being expanded: its lines are numbered from 1 at the line after its MAC.
struct Expansion {
    const Macro* macro;
    int32_t last = 0;  // the last of its lines listed
};

// Where a segment assembles: its origin, and the relocated address while RORG holds.
struct Segment {
    bool relocated = false;
    long relocatedAddress = 0;
    uint32_t lastOrigin = 0;
    bool started = false;
};

struct CodeLine {
    uint32_t origin;
    std::string label;  // empty for a line with bytes only
    SourceLine source;  // text empty for a label line
};

bool IsEquate(const std::string& op) {
    return op == "=" || op == "equ" || op == "set" || op == "eqm" || op == ".equ";
}

}  // namespace

Listing ParseListing(std::string_view text) {
    Listing listing;
    std::vector<std::string> files{""};
    std::map<std::string, Macro, std::less<>> macros;
    std::vector<Expansion> expansions;
    std::optional<std::pair<std::string, Macro>> defining;
    std::map<std::string, Segment, std::less<>> segments;
    Segment* segment = &segments[""];
    std::vector<CodeLine> code;

    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view raw = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (raw.substr(0, 13) == "------- FILE ") {
            std::string_view name = raw.substr(13);
            const std::size_t level = name.find(" LEVEL ");
            const std::string file = BaseName(name.substr(0, level));
            if (level != std::string_view::npos) {
                files.push_back(file);
            } else {  // back in an including file
                while (files.size() > 1 && files.back() != file) files.pop_back();
                files.back() = file;
            }
            continue;
        }
        std::optional<ListedLine> parsed = ParseLine(raw);
        if (!parsed) continue;
        ListedLine& line = *parsed;

        // Which source line this is: a macro's lines count from the line after its MAC.
        while (!expansions.empty() && line.number != 0 &&
               !(line.number > expansions.back().last &&
                 line.number <= expansions.back().macro->length))
            expansions.pop_back();
        if (line.number == 0 && !line.skipped && macros.count(line.op) && !defining) {
            if (!expansions.empty()) ++expansions.back().last;  // the invoking line
            expansions.push_back({&macros.find(line.op)->second, 0});
            continue;
        }
        SourceLine source;
        if (expansions.empty()) {
            source.file = files.back();
            source.line = line.number;
        } else {
            Expansion& expansion = expansions.back();
            expansion.last = line.number;
            source.file = expansion.macro->file;
            source.line = expansion.macro->line + line.number;
        }
        while (!expansions.empty() && expansions.back().last >= expansions.back().macro->length)
            expansions.pop_back();

        if (defining) {
            if (line.op == "endm") {
                defining->second.length = line.number - defining->second.line - 1;
                macros.insert_or_assign(defining->first, defining->second);
                defining.reset();
            }
            continue;
        }
        if (line.skipped) continue;
        if (line.op == "mac" || line.op == "macro") {
            const std::string name = Lower(line.operand.substr(0, line.operand.find(' ')));
            defining.emplace(name, Macro{source.file, source.line, 0});
            continue;
        }
        if (line.op == "seg" || line.op == "seg.u") {
            segment = &segments[line.operand];
            continue;
        }
        if (!line.known || line.uninitialised) {
            if (line.uninitialised && !line.label.empty() && !IsLocal(line.label))
                listing.values.insert_or_assign(line.label, static_cast<uint16_t>(line.origin));
            if (!line.label.empty() && IsEquate(line.op) && !IsLocal(line.label)) {
                if (const auto value = EquateValue(line.bytes))
                    listing.values.insert_or_assign(line.label, *value);
            }
            continue;
        }
        if (line.op == "org" || line.op == "rorg" || line.op == "rend") {
            segment->lastOrigin = line.origin;
            segment->started = true;
            if (line.op == "rorg") {
                const auto value = Expression(line.operand, listing.values).Value();
                segment->relocated = value.has_value();
                segment->relocatedAddress = value.value_or(0);
            } else if (line.op == "rend") {
                segment->relocated = false;
            }
            continue;
        }
        // The relocated address moves on by the bytes assembled since the last line.
        if (segment->started) segment->relocatedAddress += line.origin - segment->lastOrigin;
        segment->lastOrigin = line.origin;
        segment->started = true;
        if (!line.label.empty() && IsEquate(line.op)) {
            if (const auto value = EquateValue(line.bytes); value && !IsLocal(line.label))
                listing.values.insert_or_assign(line.label, *value);
            continue;
        }
        source.address = static_cast<uint16_t>(
            segment->relocated ? static_cast<uint32_t>(segment->relocatedAddress) : line.origin);
        if (!line.label.empty()) code.push_back({line.origin, line.label, {}});
        if (!line.bytes.empty()) {
            source.text = line.statement;
            code.push_back({line.origin, {}, std::move(source)});
        }
    }

    // The image starts at the lowest origin that holds bytes.
    uint32_t first = UINT32_MAX;
    for (const CodeLine& line : code) {
        if (line.label.empty()) first = std::min(first, line.origin);
    }
    for (CodeLine& line : code) {
        if (line.origin < first) continue;
        const uint32_t offset = line.origin - first;
        if (!line.label.empty()) {
            listing.labels.insert_or_assign(offset, line.label);
        } else {
            listing.lines.insert_or_assign(offset, std::move(line.source));
        }
    }
    return listing;
}

std::string SourceText(const SourceLine& line) {
    return line.file + ':' + std::to_string(line.line) + "  " + line.text;
}

bool ReadListingFile(const std::string& path, Listing& listing, std::string& reason) {
    std::string text;
    const FileRead file = ReadBoundedFile(path, kListingFileBound, text);
    if (!file.read) {
        reason = file.reason;
        return false;
    }
    listing = ParseListing(text);
    return true;
}

}  // namespace vexmor
