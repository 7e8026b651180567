#include "runner/frames.h"

#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/machine/file_read.h"
#include "frontend/palette.h"

namespace vexmor {

QString PathName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

namespace {

// The PNG decoder writes its complaints about a broken file straight to standard error. While a
// picture is decoded, standard error goes to a temporary file instead, and what was said
// becomes the reason of our own message.
class StandardErrorCapture {
  public:
    StandardErrorCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        if (file_ != nullptr) {
            saved_ = ::dup(STDERR_FILENO);
            if (saved_ >= 0) ::dup2(::fileno(file_), STDERR_FILENO);
        }
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    ~StandardErrorCapture() {
        Restore();
        if (file_ != nullptr) std::fclose(file_);
    }

    // Gives standard error back and returns its first line written meanwhile.
    std::string Finish() {
        Restore();
        if (file_ == nullptr) return {};
        std::rewind(file_);
        char line[256] = {};
        if (std::fgets(line, sizeof line, file_) == nullptr) return {};
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }

  private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    std::FILE* file_;
    int saved_ = -1;
};

}  // namespace

namespace {

void LogFrame(RunStatus status, FrameLog& log) {
    log.statuses.push_back(status);
    log.lines.push_back(FrameLinesTaken());
}

}  // namespace

RunStatus RunLoggedFrame(Picture& bitmap, FrameLog& log) {
    RunStatus status = 0;
    if (log.listener) {
        status = RunFrame(AddressSpace, bitmap.rows.data(), *log.listener);
    } else if (Paused.point != PausePoint::None) {
        status = FinishFrame(bitmap.rows.data());
    } else {
        status = RunFrame(AddressSpace, bitmap.rows.data());
    }
    LogFrame(status, log);
    return status;
}

bool RunLoggedUntil(Debugger& debugger, const ConditionTerms& terms, uint32_t frames,
                    Picture& bitmap, FrameLog& log,
                    const std::function<void(RunStatus)>& frameEnded) {
    debugger.SetListener(log.listener);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const DebugStop stop = debugger.RunUntil(terms, 1, bitmap.rows.data());
        if (stop.framesEnded > 0) {
            LogFrame(stop.frameStatus, log);
            if (frameEnded) frameEnded(stop.frameStatus);
        }
        if (stop.reason == StopReason::Breakpoint) {
            if (stop.midFrame) DrawLineSoFar(bitmap.rows.data());
            return true;
        }
        if (stop.reason == StopReason::BadOpcode) return false;
    }
    return false;
}

namespace {

PaletteEntries PngColours = EntriesOf(NtscPalette);

}  // namespace

void SetPngColours(const PaletteEntries& colours) { PngColours = colours; }

bool WritePng(const Picture& bitmap, const std::string& path, std::string& reason) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_Indexed8);
    if (image.isNull()) {
        reason = "out of memory";
        return false;
    }
    QList<QRgb> colours;
    colours.reserve(256);
    for (unsigned index = 0; index < 256; ++index) {
        colours.append(0xFF000000u | PngColours[index]);
    }
    image.setColorTable(colours);
    for (int y = 0; y < kPictureHeight; ++y) {
        std::memcpy(image.scanLine(y), bitmap.Row(y), kPictureWidth);
    }
    QFile file(PathName(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reason = file.errorString().toStdString();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        reason = writer.errorString().toStdString();
        return false;
    }
    // A full device takes the bytes into the file's buffer and fails only when they go out.
    if (!file.flush()) {
        reason = file.errorString().toStdString();
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, std::vector<uint8_t>& pixels, std::string& reason) {
    std::string bytes;
    const FileRead file = ReadBoundedFile(path, kPictureFileBound, bytes);
    if (!file.read) {
        reason = file.reason;
        return false;
    }
    constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";
    if (std::string_view(bytes).substr(0, kPngSignature.size()) != kPngSignature) {
        reason = "not a PNG file";
        return false;
    }
    StandardErrorCapture capture;
    const QImage image =
        QImage::fromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), "png");
    const std::string said = capture.Finish();
    if (image.isNull()) {
        reason = "not a readable PNG file";
        if (!said.empty()) reason += " (" + said + ")";
        return false;
    }
    if (image.format() != QImage::Format_Indexed8 || image.width() != kPictureWidth ||
        image.height() != kPictureHeight) {
        reason = "not a 320x300 picture of palette indices";
        return false;
    }
    pixels.resize(static_cast<std::size_t>(kPictureWidth * kPictureHeight));
    for (int y = 0; y < kPictureHeight; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * kPictureWidth], image.constScanLine(y),
                    kPictureWidth);
    }
    return true;
}

}  // namespace vexmor
