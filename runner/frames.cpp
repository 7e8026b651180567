#include "runner/frames.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <cstring>

#include "frontend/palette.h"

namespace vexmor {

namespace {

QString PathName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

RunStatus RunLoggedFrame(Picture& bitmap, FrameLog& log) {
    const RunStatus status = log.listener
                                 ? RunFrame(AddressSpace, bitmap.rows.data(), *log.listener)
                                 : RunFrame(AddressSpace, bitmap.rows.data());
    log.statuses.push_back(status);
    log.lines.push_back(FrameLinesTaken());
    return status;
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
    QImageReader reader(PathName(path), "png");
    const QImage image = reader.read();
    if (image.isNull()) {
        reason = reader.errorString().toStdString();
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
