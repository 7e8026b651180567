#include "runner/runner.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/dump.h"
#include "core/frame/frame.h"
#include "core/machine/machine.h"
#include "core/riot/riot.h"
#include "frontend/palette.h"

namespace vexmor {

namespace {

// The window's FrameBitmap: picture rows top to bottom, and the row table that the driver
// writes through, bottom-up, so that rows[BeamLine] is picture row 299 - BeamLine.
struct FrameBitmap {
    std::vector<uint8_t> pixels =
        std::vector<uint8_t>(static_cast<std::size_t>(kPictureWidth * kPictureHeight), 0);
    std::array<uint8_t*, kPictureHeight> rows{};

    FrameBitmap() {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            rows[r] = &pixels[(rows.size() - 1 - r) * kPictureWidth];
        }
    }
    const uint8_t* PictureRow(int y) const {
        return &pixels[static_cast<std::size_t>(y) * kPictureWidth];
    }
};

void ArmProbe(const PicturePoint& point) {
    Probe.probeLine = kPictureHeight - 1 - point.y;
    Probe.probeColumn = point.x / 2;
}

QString HexBytes(const uint8_t* bytes, std::size_t count) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(count))
            .toHex()
            .toUpper());
}

QString PathName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// True when the write succeeded; otherwise says why in reason.
bool WritePng(const FrameBitmap& bitmap, const std::string& path, std::string& reason) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_Indexed8);
    if (image.isNull()) {
        reason = "out of memory";
        return false;
    }
    QList<QRgb> colours;
    colours.reserve(256);
    for (unsigned index = 0; index < 256; ++index) {
        colours.append(0xFF000000u | PaletteIndexColour(static_cast<uint8_t>(index)));
    }
    image.setColorTable(colours);
    for (int y = 0; y < kPictureHeight; ++y) {
        std::memcpy(image.scanLine(y), bitmap.PictureRow(y), kPictureWidth);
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

QJsonDocument StateJson(const std::vector<RunStatus>& statuses, bool probeArmed) {
    QJsonArray frames;
    for (RunStatus status : statuses) frames.append(static_cast<qint64>(status));
    const QJsonObject cpu{
        {"A", Cpu.A}, {"X", Cpu.X}, {"Y", Cpu.Y}, {"P", Cpu.P}, {"S", Cpu.S}, {"PC", Cpu.PC},
    };
    const QJsonObject riot{
        {"count", Timer.count},
        {"interval", static_cast<qint64>(TimerInterval())},
        {"interruptFlag", AddressSpace[kInterruptFlag]},
    };
    // The probe fires once per arming and disarms itself; an unarmed probe never fires.
    const QJsonObject probe{
        {"captured", probeArmed && Probe.probeColumn == kProbeDisarmed},
        {"objects", Probe.capturedObjects},
        {"pageZero", HexBytes(PageZeroMirror, sizeof PageZeroMirror)},
    };
    const QJsonObject state{
        {"frames", frames},
        {"cpu", cpu},
        {"lineCycleCount", static_cast<qint64>(LineCycleCount)},
        {"beamLine", static_cast<qint64>(BeamLine)},
        {"collisionWord", Tia.collisionWord},
        {"pageZero", HexBytes(AddressSpace, 0x100)},
        {"riot", riot},
        {"probe", probe},
    };
    return QJsonDocument(state);
}

std::string FourHexDigits(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

int RunCartridge(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
    PowerOnState();
    const CartridgeLoad load = LoadCartridgeImage(options.cartridge);
    if (!load.loaded) {
        err << "vexmor-run: cannot read cartridge '" << options.cartridge << "': " << load.reason
            << '\n';
        return kExitFileError;
    }

    // As the first Step after a load: reset, then the controls as the keyboard holds them.
    ResetMachine(AddressSpace);
    if (options.joystick) Controllers.joystick = *options.joystick;
    if (options.switches) Controllers.consoleSwitches = *options.switches;
    if (options.fire) Controllers.fireButton = 0x00;
    if (options.probe) ArmProbe(*options.probe);

    const uint32_t frameCount = options.benchFrames.value_or(options.frames);
    FrameBitmap bitmap;
    std::vector<RunStatus> statuses;
    statuses.reserve(frameCount);
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t frame = 0; frame < frameCount; ++frame) {
        statuses.push_back(RunFrame(AddressSpace, bitmap.rows.data()));
        // The opcode stays at PC, so every further frame would stop on it at once.
        if (statuses.back() == StatusBadOpcode) break;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    int exitStatus = kExitOk;
    if (!statuses.empty() && statuses.back() == StatusBadOpcode) {
        err << "Bad opcode @:" << FourHexDigits(Cpu.PC) << '\n';
        exitStatus = kExitBadOpcode;
    }
    if (options.benchFrames) {
        const double seconds = elapsed.count();
        char line[128];
        std::snprintf(line, sizeof line, "%zu frames in %.3f s: %.1f frames per second\n",
                      statuses.size(), seconds,
                      seconds > 0 ? static_cast<double>(statuses.size()) / seconds : 0.0);
        out << line;
    }
    if (!options.pngPath.empty()) {
        std::string reason;
        if (!WritePng(bitmap, options.pngPath, reason)) {
            err << "vexmor-run: cannot write PNG '" << options.pngPath << "': " << reason << '\n';
            exitStatus = kExitFileError;
        }
    }
    if (options.dump) {
        for (const std::string& line : DumpPageZero(PageZeroMirror)) out << line << '\n';
    }
    if (options.json) {
        out << StateJson(statuses, options.probe.has_value())
                   .toJson(QJsonDocument::Indented)
                   .toStdString();
    }
    // Standard output on a full device takes the bytes and fails only when they go out.
    if (!out.flush()) {
        err << "vexmor-run: cannot write the results to standard output\n";
        exitStatus = kExitFileError;
    }
    return exitStatus;
}

}  // namespace vexmor
