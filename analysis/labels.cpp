#include "analysis/labels.h"

#include <bit>

namespace vexmor {

namespace {

bool IsLocalSymbol(const std::string& name) { return name.find('.') != std::string::npos; }

}  // namespace

std::string LocalLabelAsWritten(const std::string& name) {
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(dot);
}

Labels::Labels(const SymbolTable& symbols, const Listing* listing) {
    // Names by value, the program's own before the listing's, each list in order of name.
    const auto add = [this](const std::string& name, uint16_t value) {
        if (IsLocalSymbol(name)) return;
        std::vector<std::string>& names = names_[value];
        for (const std::string& known : names) {
            if (known == name) return;
        }
        names.push_back(name);
    };
    for (const auto& [name, value] : symbols) add(name, value);
    if (listing) {
        for (const auto& [name, value] : listing->values) add(name, value);
        haveListing_ = true;
        listedLabels_ = listing->labels;
        lines_ = listing->lines;
        return;
    }
    // Code labels: the first label by name that is not local, else the first local one.
    std::map<uint16_t, std::string> locals;
    std::map<uint16_t, unsigned> named;
    for (const auto& [name, value] : symbols) {
        if (!(value & kRomStart)) continue;
        const auto address = static_cast<uint16_t>(value & kAddressMask);
        if (IsLocalSymbol(name)) {
            locals.emplace(address, LocalLabelAsWritten(name));
        } else {
            code_.emplace(address, name);
            if (++named[address] == 2) ++shared_;
        }
    }
    for (auto& [address, name] : locals) code_.emplace(address, std::move(name));
}

void Labels::SetCartridge(unsigned bankBytes, uint16_t resetVector) {
    bankBytes_ = std::has_single_bit(bankBytes) ? bankBytes : kRomSize;
    resetVector_ = resetVector;
    haveCartridge_ = true;
    bases_.clear();
    for (const auto& [offset, line] : lines_) {
        bases_.emplace(offset / bankBytes_,
                       static_cast<uint16_t>(line.address - offset % bankBytes_));
    }
}

void Labels::TakeLoadedCartridge() {
    unsigned bytes = kRomSize;
    switch (Cartridge.scheme) {
        case BankScheme::E0: bytes = 0x400; break;
        case BankScheme::ThreeF:
        case BankScheme::TwoK: bytes = 0x800; break;
        default: break;
    }
    SetCartridge(bytes, static_cast<uint16_t>(AddressSpace[kResetVector] |
                                              AddressSpace[kResetVector + 1] << 8));
}

uint32_t Labels::ImageOffset(unsigned address, int bank) const {
    const auto part = static_cast<uint32_t>(bank == kNoBank ? 0 : bank);
    return part * bankBytes_ + (address & (bankBytes_ - 1));
}

const std::string* Labels::CodeLabel(unsigned address, int bank) const {
    const auto a = static_cast<uint16_t>(address & kAddressMask);
    if (haveListing_) {
        if (a < kRomStart) return NameOf(a);
        const auto it = listedLabels_.find(ImageOffset(a, bank));
        return it == listedLabels_.end() ? nullptr : &it->second;
    }
    const auto it = code_.find(a);
    return it == code_.end() ? nullptr : &it->second;
}

const std::string* Labels::NameOf(unsigned value) const {
    const std::vector<std::string>* names = NamesOf(value);
    return names ? &names->front() : nullptr;
}

const std::vector<std::string>* Labels::NamesOf(unsigned value) const {
    const auto it = names_.find(static_cast<uint16_t>(value));
    return it == names_.end() ? nullptr : &it->second;
}

const SourceLine* Labels::Source(unsigned address, int bank) const {
    const unsigned a = address & kAddressMask;
    if (a < kRomStart) return nullptr;
    const auto it = lines_.find(ImageOffset(a, bank));
    return it == lines_.end() ? nullptr : &it->second;
}

uint16_t Labels::Shown(unsigned address, int bank) const {
    const unsigned a = address & kAddressMask;
    if (!haveCartridge_) return static_cast<uint16_t>(address);
    if (a < kRomStart) return static_cast<uint16_t>(a);
    if (haveListing_) {
        const auto base = bases_.find(ImageOffset(a, bank) / bankBytes_);
        if (base != bases_.end())
            return static_cast<uint16_t>(base->second + (a & (bankBytes_ - 1)));
    }
    return static_cast<uint16_t>((resetVector_ & ~kAddressMask) | a);
}

int Labels::TargetBank(unsigned from, int bank, unsigned target) const {
    const unsigned t = target & kAddressMask;
    if (bank == kNoBank || t < kRomStart) return t < kRomStart ? kNoBank : bank;
    const unsigned f = from & kAddressMask;
    if (f >= kRomStart && (f - kRomStart) / bankBytes_ == (t - kRomStart) / bankBytes_) return bank;
    return ShownBank(t);
}

}  // namespace vexmor
