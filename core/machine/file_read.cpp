#include "core/machine/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexmor {

namespace {

// Why a file of this kind is not read, or nothing for a regular file.
const char* NotRegular(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    return "it is not a regular file";
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::string SizeText(std::size_t bytes) {
    if (bytes >= kKilobyte * kKilobyte && bytes % (kKilobyte * kKilobyte) == 0)
        return std::to_string(bytes / (kKilobyte * kKilobyte)) + " MB";
    if (bytes >= kKilobyte && bytes % kKilobyte == 0)
        return std::to_string(bytes / kKilobyte) + " KB";
    return std::to_string(bytes) + " bytes";
}

FileRead ReadBoundedFile(const std::string& path, std::size_t bound, std::string& bytes) {
    bytes.clear();
    FileRead result;
    // Without O_NONBLOCK, opening a FIFO waits for a writer; the kind is checked before any read.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        result.reason = std::strerror(errno);
        return result;
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        result.reason = std::strerror(errno);
        return result;
    }
    if (S_ISDIR(status.st_mode)) {
        result.reason = std::strerror(EISDIR);
        return result;
    }
    if (const char* kind = NotRegular(status.st_mode)) {
        result.reason = kind;
        return result;
    }
    result.size = static_cast<std::uintmax_t>(status.st_size);
    const std::string tooLarge = "larger than " + SizeText(bound) + ", the most this file may hold";
    if (result.size > bound) {
        result.tooLarge = true;
        result.reason = tooLarge;
        return result;
    }
    // One byte past the bound tells a file that grew since it was measured.
    bytes.resize(bound + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.reason = std::strerror(errno);
            bytes.clear();
            return result;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > bound) {
        result.tooLarge = true;
        result.size = got;
        result.reason = tooLarge;
        bytes.clear();
        return result;
    }
    bytes.resize(got);
    result.read = true;
    return result;
}

}  // namespace vexmor
