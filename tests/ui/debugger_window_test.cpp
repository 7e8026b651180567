// The live debugger in the window: a breakpoint stops Run in the middle of a frame, with the
// frame before still below the beam and dimmed; the Inspector's steps move the beam and grow
// the trace; an edit makes the window say "edited" until the next load; stepping back and
// forward again gives the same picture, and the slider shows a kept frame.
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "analysis/dump.h"
#include "analysis/symbols.h"
#include "core/frame/frame.h"
#include "core/machine/machine.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/window_test_main.h"
#include "ui/inspector.h"

namespace vexmor {

namespace {

// A colour that neither cartridge draws: the picture is filled with it before a stop, so the
// rows a frame has not yet drawn show it.
constexpr uint8_t kUnpainted = 0x88;

uint16_t Label(const char* cartridge, const char* name) {
    SymbolTable symbols;
    std::string reason;
    const QString path =
        test::CartridgePath(cartridge).replace(QStringLiteral(".bin"), QStringLiteral(".sym"));
    if (!ReadSymbolFile(path.toStdString(), symbols, reason)) qFatal("%s", reason.c_str());
    const auto symbol = symbols.find(name);
    if (symbol == symbols.end()) qFatal("no label %s", name);
    return static_cast<uint16_t>(symbol->second & kAddressMask);
}

// The first `rows` rows of a picture.
std::vector<uint8_t> Top(const std::vector<uint8_t>& picture, int rows) {
    return {picture.begin(), picture.begin() + rows * kPictureWidth};
}

// The colour Canvas::Dim makes of `colour`.
QRgb Dimmed(QRgb colour) { return 0xFF000000u | (((colour >> 1) & 0x7F7F7Fu) + 0x303030u); }

}  // namespace

class DebuggerWindowTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir settings_;
    std::unique_ptr<test::WindowFixture> window_;
    TForm1& Form() { return window_->Form(); }
    TInspector& Inspector() { return *Form().Inspector; }

    // The rows of the picture, from the top: all of them, or the first `rows`.
    std::vector<uint8_t> Picture(int rows = kPictureHeight) {
        const platform::PaletteBitmap& bitmap = *Form().xmg->bitmaps[0];
        std::vector<uint8_t> pixels;
        for (int y = 0; y < rows; ++y)
            pixels.insert(pixels.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + bitmap.Width());
        return pixels;
    }
    void FillPicture(uint8_t colour) {
        for (uint8_t* row : Form().xmg->rowTables[0])
            std::fill_n(row, Form().xmg->bitmaps[0]->Width(), colour);
    }
    uint16_t LastPc() const { return window_->Form().Inspector->Trace().back().pc & kAddressMask; }

    // debugger_kernel loaded, two frames run, and Run stopped by a breakpoint at ShipStore (on
    // the kernel's line with Y = 100), the picture filled with kUnpainted before if `fill`.
    void StopAtShipStore(bool fill = true) {
        window_->Load("debugger_kernel");
        window_->RunFrames(2);
        QVERIFY(Inspector().AddBreakpoint(QStringLiteral("at ShipStore")));
        QCOMPARE(Inspector().breakpointList->count(), 1);
        if (fill) FillPicture(kUnpainted);
        Form().Button1->click();
        QVERIFY(Form().debugger.MidFrame());
        QCOMPARE(LastPc(), Label("debugger_kernel", "ShipStore"));
    }

  private slots:
    void initTestCase() {
        QVERIFY(settings_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    }
    void init() {
        window_ = std::make_unique<test::WindowFixture>();
        Form().Inspector1->trigger();
        QVERIFY(Form().Inspector);
    }
    void cleanup() { window_.reset(); }

    // Run stops right after the instruction, mid-frame: the counter stays on the frame being
    // drawn, the lines above the beam are this frame's, those below it what the picture held
    // before (the frame before), shown dimmed; the dump shows RAM as it stands.
    void aBreakpointStopsRunMidFrame() {
        StopAtShipStore();
        QCOMPARE(frameCounter, 2);
        QCOMPARE(Form().Edit2->text(), QStringLiteral("2"));
        QCOMPARE(Inspector().ShownFrame(), 2);
        const TracedInstruction& last = Form().debugger.LastStop().last;
        QCOMPARE(last.line, BeamLine);
        QCOMPARE(Inspector().runStatus->text(),
                 QStringLiteral("Stopped in frame 2 at line %1, cycle %2: breakpoint at ShipStore.")
                     .arg(last.line)
                     .arg(last.cycle));
        QCOMPARE(*Inspector().tracePanel->Selected(), Inspector().Trace().size() - 1);
        const int beamRow = kFrameLines - BeamLine;
        QVERIFY(beamRow > 40 && beamRow < 260);
        const platform::PaletteBitmap& bitmap = *Form().xmg->bitmaps[0];
        const platform::Canvas& canvas = Form().xmg->GetCanvas();
        // (Clear of the ticks that mark the beam, five rows above and below it.)
        for (const int y : {0, beamRow / 2, beamRow - 8}) {
            for (int x = 0; x < 320; x += 7) {
                QVERIFY(bitmap.ScanLine(y)[x] != kUnpainted);
                QCOMPARE(canvas.Pixel(x, y), bitmap.ColourAt(x, y));
            }
        }
        for (const int y : {beamRow + 8, beamRow + 50, 299}) {
            for (int x = 0; x < 320; x += 7) {
                QCOMPARE(bitmap.ScanLine(y)[x], kUnpainted);
                QCOMPARE(canvas.Pixel(x, y), Dimmed(bitmap.ColourAt(x, y)));
            }
        }
        // Counter (80h) was counted up in this frame, and the dump shows it.
        QStringList dump;
        for (const std::string& line : DumpPageZero(AddressSpace))
            dump << QString::fromStdString(line);
        QCOMPARE(window_->MemoLines(), dump);
        // Run goes on from the stop: the frame's end counts, and the breakpoint stops the next.
        Form().Button1->click();
        QCOMPARE(frameCounter, 3);
        QCOMPARE(LastPc(), Label("debugger_kernel", "ShipStore"));
        // Switched off, it stops nothing.
        Inspector().breakpointList->item(0)->setCheckState(Qt::Unchecked);
        window_->RunFrames(6);
        QVERIFY(!Form().debugger.MidFrame());
        QCOMPARE(frameCounter, 6);
    }

    void stepsMoveTheBeamAndGrowTheTrace() {
        StopAtShipStore();
        const std::size_t traced = Inspector().Trace().size();
        const int32_t line = BeamLine;
        const int32_t cycle = Form().debugger.LastStop().last.cycle;
        // Step instruction (the button, then its key): one instruction each, on the same line.
        Inspector().stepInstruction->click();
        QCOMPARE(Inspector().Trace().size(), traced + 1);
        QVERIFY(Form().debugger.LastStop().last.cycle > cycle);
        QTest::keyClick(&Inspector(), Qt::Key_F6);
        QCOMPARE(Inspector().Trace().size(), traced + 2);
        QCOMPARE(BeamLine, line);
        QCOMPARE(*Inspector().tracePanel->Selected(), traced + 1);
        // Step line: the next line's first instruction.
        Inspector().stepLine->click();
        QCOMPARE(Form().debugger.LastStop().last.line, line - 1);
        QVERIFY(Inspector().Trace().size() > traced + 2);
        QCOMPARE(Inspector().Trace().back().line, line - 1);
        QVERIFY(Inspector().Trace()[Inspector().Trace().size() - 2].line == line);
        QCOMPARE(frameCounter, 2);
        // Step frame: to the next frame's start; the counter counts the frame.
        Inspector().stepFrame->click();
        QVERIFY(!Form().debugger.MidFrame());
        QCOMPARE(frameCounter, 3);
        QCOMPARE(Form().Edit2->text(), QStringLiteral("2"));
        // The main window's Step runs a whole frame; the breakpoint stops it in the middle.
        Form().Button3->click();
        QVERIFY(Form().debugger.MidFrame());
        QCOMPARE(frameCounter, 3);
        Form().Button3->click();  // on to the frame's end
        QVERIFY(!Form().debugger.MidFrame());
        QCOMPARE(frameCounter, 4);
    }

    // An edit changes the machine where it stands and the title says "edited"; a load ends it.
    void anEditSaysEditedUntilTheNextLoad() {
        StopAtShipStore();
        QVERIFY(!Form().windowTitle().contains(QStringLiteral("edited")));
        QVERIFY(Inspector().EditRegister(1, QStringLiteral("5A")));
        QCOMPARE(Cpu.X, uint8_t{0x5A});
        QVERIFY(Form().windowTitle().endsWith(QStringLiteral(" - edited")));
        QVERIFY(Inspector().EditRam(QStringLiteral("Same"), QStringLiteral("77")));
        QCOMPARE(AddressSpace[0x81], uint8_t{0x77});
        QVERIFY(Form().Memo1->toPlainText().contains(QStringLiteral("77")));
        QVERIFY(Inspector().EditFlag(0, true));
        QVERIFY(Cpu.P & FlagC);
        QVERIFY(Inspector().flagBoxes[7]->isChecked());
        const int stopRow = kFrameLines - BeamLine;
        QVERIFY(Inspector().EditChipRegister(QStringLiteral("COLUBK"), QStringLiteral("1E")));
        QVERIFY(!Inspector().EditChipRegister(QStringLiteral("WSYNC"), QStringLiteral("00")));
        QVERIFY(!Inspector().EditRam(QStringLiteral("7F"), QStringLiteral("00")));
        QVERIFY(!Inspector().EditRegister(0, QStringLiteral("zz")));
        QVERIFY(!Inspector().machineStatus->text().isEmpty());
        // The rest of the frame draws with the edited background.
        Inspector().stepFrame->click();
        QCOMPARE(window_->FramePixel(300, stopRow + 5), uint8_t{0x1E});
        Form().Reload1->trigger();
        QVERIFY(!Form().windowTitle().contains(QStringLiteral("edited")));
        QVERIFY(!Form().debugger.Edited());
    }

    // Back by an instruction and forward again, or back by a frame and forward again: the same
    // machine and the same picture.
    void stepBackThenForwardGivesTheSamePicture() {
        StopAtShipStore(false);
        Inspector().stepInstruction->click();
        Inspector().stepInstruction->click();
        const std::vector<uint8_t> picture = Picture();
        const CpuRegisters cpu = Cpu;
        const std::size_t traced = Inspector().Trace().size();
        // Back, the frame before is drawn below the beam again (the picture held none there).
        FillPicture(kUnpainted);
        Inspector().backInstruction->click();
        QVERIFY(Form().debugger.MidFrame());
        const int beamRow = kFrameLines - BeamLine;
        QVERIFY(Picture(beamRow) ==
                std::vector<uint8_t>(picture.begin(), picture.begin() + beamRow * kPictureWidth));
        for (const int y : {beamRow + 8, beamRow + 50})
            QCOMPARE(window_->FramePixel(10, y), picture[std::size_t(y * kPictureWidth + 10)]);
        QCOMPARE(Inspector().Trace().size(), traced - 1);
        QCOMPARE(frameCounter, 2);
        Inspector().stepInstruction->click();
        // (The rows under the frame's 262 lines, which no frame draws, still hold the fill.)
        constexpr int kDrawnRows = 263;
        QVERIFY(Picture(kDrawnRows) == Top(picture, kDrawnRows));
        QVERIFY(Cpu == cpu);
        QCOMPARE(Inspector().Trace().size(), traced);

        Inspector().breakpointList->item(0)->setCheckState(Qt::Unchecked);
        Inspector().stepFrame->click();
        QCOMPARE(frameCounter, 3);
        const std::vector<uint8_t> whole = Picture();
        const uint8_t counted = AddressSpace[0x80];
        QTest::keyClick(&Inspector(), Qt::Key_F8, Qt::ShiftModifier);
        QVERIFY(!Form().debugger.MidFrame());
        QCOMPARE(frameCounter, 2);
        QCOMPARE(AddressSpace[0x80], uint8_t(counted - 1));
        Inspector().stepFrame->click();
        QCOMPARE(frameCounter, 3);
        QCOMPARE(AddressSpace[0x80], counted);
        QVERIFY(Picture() == whole);
    }

    // ui_inspector draws its player in every other frame: the slider shows each kept frame
    // with the picture it had when it ran (its frames are the 50 lines at the top), and the
    // counter names it.
    void theSliderShowsAKeptFrame() {
        constexpr int kFrameRows = 50;
        window_->Load("ui_inspector");
        std::vector<std::vector<uint8_t>> pictures;
        window_->onMessages = [&] {
            if (static_cast<int32_t>(pictures.size()) < frameCounter)
                pictures.push_back(Picture(kFrameRows));
        };
        window_->RunFrames(8);
        window_->onMessages = nullptr;
        QCOMPARE(pictures.size(), std::size_t{8});
        QVERIFY(pictures[3] != pictures[4]);
        QCOMPARE(Inspector().keptSlider->maximum(), 7);
        QCOMPARE(Inspector().keptSlider->value(), 7);
        for (const int frame : {3, 4, 0, 7}) {
            FillPicture(kUnpainted);
            Inspector().keptSlider->setValue(frame);
            QCOMPARE(frameCounter, frame + 1);
            QCOMPARE(Form().Edit2->text(), QString::number(frame));
            QCOMPARE(Inspector().ShownFrame(), frame);
            QVERIFY(Picture(kFrameRows) == pictures[std::size_t(frame)]);
        }
        // Back at frame 3, a frame run with the joystick held (input the kept frame 4 did not
        // see) starts a new timeline there: the frames after it go, and the slider shortens.
        Inspector().keptSlider->setValue(3);
        window_->Key(QEvent::KeyPress, Qt::Key_Right);
        Form().Button3->click();
        window_->Key(QEvent::KeyRelease, Qt::Key_Right);
        QCOMPARE(frameCounter, 5);
        QCOMPARE(Inspector().keptSlider->maximum(), 4);
        QCOMPARE(Inspector().keptSlider->value(), 4);
        // Run on from the newest frame: the kept frames go on growing.
        window_->RunFrames(9);
        QCOMPARE(Inspector().keptSlider->maximum(), 8);
    }
};

}  // namespace vexmor

VEXMOR_WINDOW_TEST(DebuggerWindowTest);
#include "debugger_window_test.moc"
