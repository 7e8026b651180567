#include "analysis/labels.h"

#include "core/machine/machine.h"

namespace vexmor {

Labels::Labels(const SymbolTable& symbols) {
    for (const auto& [name, value] : symbols) {
        if (name.find('.') != std::string::npos) continue;
        byValue.emplace(value, name);
        if (value & kRomStart) code.emplace(static_cast<uint16_t>(value & kAddressMask), name);
    }
}

const std::string* Labels::CodeLabel(unsigned address) const {
    const auto it = code.find(static_cast<uint16_t>(address & kAddressMask));
    return it == code.end() ? nullptr : &it->second;
}

const std::string* Labels::NameOf(unsigned value) const {
    const auto it = byValue.find(static_cast<uint16_t>(value));
    return it == byValue.end() ? nullptr : &it->second;
}

}  // namespace vexmor
