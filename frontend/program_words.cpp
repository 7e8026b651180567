#include "frontend/program_words.h"

#include "analysis/listing.h"

namespace vexmor {

namespace {

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string BesideCartridge(const std::string& cartridge, std::string_view extension) {
    const std::size_t slash = cartridge.find_last_of('/');
    const std::size_t dot = cartridge.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? cartridge.substr(0, dot) : cartridge) + std::string(extension);
}

ProgramWords ReadProgramWords(const std::string& symbolFile, const std::string& listingFile) {
    ProgramWords words;
    std::string reason;
    if (!symbolFile.empty() && ReadSymbolFile(symbolFile, words.symbols, reason))
        words.symbolFile = FileName(symbolFile);
    Listing listing;
    const bool listed = !listingFile.empty() && ReadListingFile(listingFile, listing, reason);
    if (listed) words.listingFile = FileName(listingFile);
    words.labels = Labels(words.symbols, listed ? &listing : nullptr);
    words.labels.TakeLoadedCartridge();
    return words;
}

std::string LabelsStatus(const ProgramWords& words) {
    std::string files = words.symbolFile;
    if (!words.listingFile.empty()) files += (files.empty() ? "" : ", ") + words.listingFile;
    if (files.empty()) return "Labels: none";
    std::string status = "Labels: " + files;
    const std::size_t shared = words.labels.SharedAddresses();
    if (!words.labels.HasListing() && shared > 0) {
        status += " (" + std::to_string(shared) +
                  (shared == 1 ? " address has" : " addresses have") +
                  " several labels: the first by name is shown; a listing shows the source's own)";
    }
    return status;
}

}  // namespace vexmor
