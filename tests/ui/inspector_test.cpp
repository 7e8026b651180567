// The Inspector: opened from View, Inspector beside the main window, its place remembered, the
// probe panel and the sticky probe's strip, and the frame's facts, on the ui_inspector
// cartridge, whose every line is known.
#include "ui/inspector.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>

#include "analysis/symbols.h"
#include "core/machine/machine.h"
#include "core/tia/tia.h"
#include "frontend/inspector_view.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/window_test_main.h"
#include "ui/platform.h"

namespace vexmor {

namespace {

using namespace test::inspector_cart;

// A label's address on the 13 lines the 6507 drives, as the trace's addresses are compared.
uint16_t Label(const char* name) {
    SymbolTable symbols;
    std::string reason;
    const QString path =
        test::CartridgePath("ui_inspector").replace(QStringLiteral(".bin"), QStringLiteral(".sym"));
    if (!ReadSymbolFile(path.toStdString(), symbols, reason)) qFatal("%s", reason.c_str());
    const auto symbol = symbols.find(name);
    if (symbol == symbols.end()) qFatal("no label %s", name);
    return static_cast<uint16_t>(symbol->second & kAddressMask);
}

// The row of the trace whose instruction stands at `address`, the first from `from` on.
int RowAt(const std::vector<TracedInstruction>& trace, uint16_t address, std::size_t from = 0) {
    for (std::size_t row = from; row < trace.size(); ++row)
        if ((trace[row].pc & kAddressMask) == address) return static_cast<int>(row);
    return -1;
}

}  // namespace

class InspectorTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir settings_;
    std::unique_ptr<test::WindowFixture> window_;
    TForm1& Form() { return window_->Form(); }

    TInspector& Open() {
        QTest::keyClick(&Form(), Qt::Key_I, Qt::ControlModifier);
        if (!Form().Inspector) qFatal("Ctrl+I did not open the Inspector");
        return *Form().Inspector;
    }

    // A new Inspector in place of the one there, as when the program starts again.
    void Reopen() {
        delete Form().Inspector;
        Form().Inspector = nullptr;
        Open();
    }

    // Loads ui_inspector and shows its third frame, the second that starts at Frame (the first
    // starts at Reset) and an odd one, with the player, by clicks on the bottom row, which arm a
    // probe that never fires.
    void LoadAndShowThirdFrame() {
        window_->Load("ui_inspector");
        for (int frame = 0; frame < 3; ++frame) window_->ClickPicture(0, 299);
    }

    static const TracedInstruction& entryAt(TInspector& inspector, const char* label) {
        return inspector.Trace()[std::size_t(RowAt(inspector.Trace(), Label(label)))];
    }
    int Selected() {
        const auto row = Form().Inspector->tracePanel->Selected();
        return row ? static_cast<int>(*row) : -1;
    }
    void PressInTrace(Qt::Key key) { QTest::keyClick(Form().Inspector->tracePanel->view, key); }

    // The player's place in the third frame's picture.
    QPoint Player() {
        const QPoint player = window_->FindInFrame(kRed, kPlayerBandTop, kPlayerBandBottom);
        if (player.x() < 0) qFatal("no player in the picture");
        return player;
    }

    // Every view filled: a probe on the player kept for a few frames, a row selected, Find's
    // and Run until's answers.
    void FillEveryView(TInspector& inspector) {
        LoadAndShowThirdFrame();
        const QPoint player = Player();
        window_->ClickPicture(player.x(), player.y());
        inspector.keepProbing->setChecked(true);
        window_->RunFrames(frameCounter + 4);
        RunCondition orange;
        orange.kind = RunCondition::Kind::ReachesAddress;
        orange.address = Label("OrangeBackground");
        QVERIFY(inspector.RunUntil(orange));
        inspector.tracePanel->findText->setText(QStringLiteral("NOSUCH"));
        inspector.tracePanel->findNext->click();
        QVERIFY(!inspector.Trace().empty());
        QVERIFY(inspector.marker->isVisible());
        QVERIFY(!inspector.tracePanel->stateDump->toPlainText().isEmpty());
        QVERIFY(!inspector.runStatus->text().isEmpty());
        QVERIFY(!inspector.tracePanel->findStatus->text().isEmpty());
        QVERIFY(inspector.provenance->rowCount() > 0);
        QVERIFY(inspector.strip->history.Size() > 0);
    }

    // Every view as when the Inspector first opens with a cartridge loaded.
    void VerifyFresh(TInspector& inspector) {
        QVERIFY(inspector.Trace().empty());
        QCOMPARE(inspector.tracePanel->model->rowCount(), 0);
        QCOMPARE(inspector.ShownFrame(), -1);
        auto after = std::make_unique<MachineSnapshot>();
        QVERIFY(!inspector.MachineAfter(0, *after));
        QCOMPARE(inspector.probePoint->text(), QStringLiteral("No probe yet: click the picture."));
        QVERIFY(inspector.probeRegisters->text().isEmpty());
        QVERIFY(inspector.probeInstruction->text().isEmpty());
        QCOMPARE(inspector.provenance->rowCount(), 0);
        for (int row = 0; row < inspector.objects->rowCount(); ++row)
            for (int column = 1; column < inspector.objects->columnCount(); ++column)
                QVERIFY(inspector.objects->item(row, column)->text().isEmpty());
        QCOMPARE(inspector.frameFacts->text(), QStringLiteral("No frame has run yet."));
        QVERIFY(inspector.tracePanel->stateRegisters->text().isEmpty());
        QVERIFY(inspector.tracePanel->stateDump->toPlainText().isEmpty());
        QVERIFY(inspector.tracePanel->findStatus->text().isEmpty());
        QVERIFY(inspector.runStatus->text().isEmpty());
        QVERIFY(!inspector.marker->isVisible());
        QVERIFY(!inspector.keepProbing->isChecked());
        QCOMPARE(inspector.strip->history.Size(), std::size_t{0});
        QCOMPARE(inspector.probeLine, -1);
        QCOMPARE(inspector.traceGroup->title(), QStringLiteral("Frame trace"));
        QCOMPARE(inspector.probeGroup->title(), QStringLiteral("Probe"));
    }

    // Sends a file dropped on the main window.
    void Drop(const QString& fileName) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(fileName)});
        const QPoint at(100, 100);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Form(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Form(), &drop);
    }

    // Each way of loading a cartridge, with the cartridge it loads.
    struct LoadRoute {
        const char* name;
        std::function<void()> load;
    };
    std::vector<LoadRoute> LoadRoutes() {
        return {
            {"File, Load", [this] { window_->Load("ui_probe"); }},
            {"File, Reload", [this] { Form().Reload1->trigger(); }},
            {"File, Examples",
             [this] {
                 Form().ListExamples(test::ExamplesFolder());
                 Form().Examples1->actions().constFirst()->trigger();
             }},
            {"a recent file", [this] { Form().RecentFiles[0]->trigger(); }},
            {"a drop", [this] { Drop(test::CartridgePath("ui_probe")); }},
            {"the command line", [this] { Form().LoadCartridge(test::CartridgePath("ui_probe")); }},
        };
    }

  private slots:
    void initTestCase() {
        QVERIFY(settings_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    }
    void init() { window_ = std::make_unique<test::WindowFixture>(); }
    void cleanup() { window_.reset(); }

    void viewInspectorOpensASecondWindow() {
        const QList<QAction*> menus = Form().MainMenu1->actions();
        QCOMPARE(menus.indexOf(Form().View1->menuAction()),
                 menus.indexOf(Form().Help1->menuAction()) - 1);
        QCOMPARE(Form().View1->actions(),
                 (QList<QAction*>{Form().Inspector1, Form().Palette1->menuAction()}));
        QCOMPARE(Form().Inspector1->text(), QStringLiteral("&Inspector"));
        QCOMPARE(Form().Inspector1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
        QVERIFY(!Form().Inspector);

        TInspector& inspector = Open();
        QVERIFY(inspector.isVisible());
        QVERIFY(!inspector.runUntil->isEnabled());  // no cartridge yet
        QVERIFY(inspector.isWindow());
        QVERIFY(!inspector.isModal());
        QCOMPARE(Form().centralWidget()->size(), QSize(541, 380));
        // Opening it again shows the same window.
        Form().Inspector1->trigger();
        QCOMPARE(Form().Inspector, &inspector);
        // The main window goes on taking clicks.
        LoadAndShowThirdFrame();
        QCOMPARE(frameCounter, 3);
        QVERIFY(inspector.runUntil->isEnabled());
    }

    void probePanelShowsThePoint() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        QCOMPARE(inspector.probePoint->text(),
                 QStringLiteral("Line 0, pixel 0: not reached in this frame"));
        const QPoint player = window_->FindInFrame(kRed, kPlayerBandTop, kPlayerBandBottom);
        QVERIFY(player.x() >= 0);
        window_->ClickPicture(player.x(), player.y());
        QCOMPARE(inspector.probePoint->text(),
                 QStringLiteral("Line %1, pixel %2").arg(299 - player.y()).arg(player.x() / 2));
        // The fourth frame is even: no player, only the background.
        QCOMPARE(inspector.objects->item(2, 0)->text(), QStringLiteral("Player 0"));
        QCOMPARE(inspector.objects->item(2, 1)->text(), QStringLiteral("no"));
        // A frame without a probe leaves the last one shown.
        const QString registers = inspector.probeRegisters->text();
        QVERIFY(!registers.isEmpty());
        window_->RunFrames(6);
        QCOMPARE(frameCounter, 6);
        QCOMPARE(inspector.probePoint->text(),
                 QStringLiteral("Line %1, pixel %2").arg(299 - player.y()).arg(player.x() / 2));
        QCOMPARE(inspector.probeRegisters->text(), registers);
        // One that never fires says so.
        window_->ClickPicture(0, 299);
        QCOMPARE(inspector.probePoint->text(),
                 QStringLiteral("Line 0, pixel 0: not reached in this frame"));
        QVERIFY(inspector.probeRegisters->text().isEmpty());
    }

    // The player blinks: drawn on odd frames (FrameCount odd), gone on even ones.
    void keepProbingFillsTheStrip() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        const QPoint player = window_->FindInFrame(kRed, kPlayerBandTop, kPlayerBandBottom);
        QVERIFY(player.x() >= 0);
        window_->ClickPicture(player.x(), player.y());
        inspector.keepProbing->setChecked(true);
        QCOMPARE(inspector.strip->history.Size(), std::size_t{0});
        window_->RunFrames(150);

        const ProbeHistory& history = inspector.strip->history;
        QCOMPARE(history.Size(), kProbeHistoryFrames);
        const unsigned last = AddressSpace[test::kFrameCountInRam];
        for (std::size_t i = 0; i < history.Size(); ++i) {
            const bool odd = ((last - (kProbeHistoryFrames - 1 - i)) & 1) != 0;
            const ProbeSample& sample = history.At(i);
            QVERIFY(sample.captured);
            QCOMPARE(sample.colour, odd ? kRed : kOrange);
            QCOMPARE(sample.objects, odd ? MaskPlayer0 : ObjectMask{0});
        }
        // Unticked, the probe stays disarmed after its next capture.
        inspector.keepProbing->setChecked(false);
        window_->ClickPicture(0, 299);
        window_->ClickPicture(player.x(), player.y());
        window_->RunFrames(frameCounter + 2);
        QCOMPARE(Probe.probeColumn, kProbeDisarmed);
        QCOMPARE(inspector.strip->history.Size(), kProbeHistoryFrames);
    }

    void frameFactsOfTheLastFrame() {
        TInspector& inspector = Open();
        QCOMPARE(inspector.frameFacts->text(), QStringLiteral("No frame has run yet."));
        LoadAndShowThirdFrame();
        const QStringList facts = inspector.frameFacts->text().split(QLatin1Char('\n'));
        QVERIFY(facts.contains(QStringLiteral("Lines in the frame: 50")));
        QVERIFY(facts.contains(QStringLiteral("Status: VSYNC")));
    }

    void selectingARowShowsTheMachineAfterIt() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        const std::vector<TracedInstruction>& trace = inspector.Trace();
        const int orange = RowAt(trace, Label("OrangeBackground"));
        QVERIFY(orange > 0);
        QCOMPARE(trace[std::size_t(orange)].line, 279);

        inspector.tracePanel->Select(std::size_t(orange));
        const TracedInstruction& entry = trace[std::size_t(orange)];
        const CpuRegisters expected{entry.A, entry.X, entry.Y,
                                    entry.P, entry.S, trace[std::size_t(orange) + 1].pc};
        const QStringList state = inspector.tracePanel->stateRegisters->text().split('\n');
        // PC as the program writes it, with the reset vector's top bits: F0xx.
        CpuRegisters shown = expected;
        shown.PC = static_cast<uint16_t>(expected.PC | 0xE000u);
        QCOMPARE(state[0], QString::fromStdString(RegistersText(shown)));
        QCOMPARE(expected.PC & kAddressMask, Label("OrangeBackground") + 2u);
        // The listing beside the cartridge gives the instruction's source line, in the panel and
        // in the trace's source column, which shows with a listing only.
        QCOMPARE(state.value(2), QStringLiteral("ui_inspector.asm:51  sta COLUBK"));
        QCOMPARE(inspector.labelsStatus->text(),
                 QStringLiteral("Labels: ui_inspector.sym, ui_inspector.lst"));
        QVERIFY(!inspector.tracePanel->view->isColumnHidden(TraceModel::SourceColumn));
        QCOMPARE(inspector.tracePanel->model
                     ->data(inspector.tracePanel->model->index(orange, TraceModel::SourceColumn))
                     .toString(),
                 QStringLiteral("ui_inspector.asm:51  sta COLUBK"));
        QCOMPARE(inspector.tracePanel->model
                     ->data(inspector.tracePanel->model->index(orange, TraceModel::AddressColumn))
                     .toString(),
                 QStringLiteral("%1").arg(Label("OrangeBackground") | 0xE000u, 4, 16).toUpper());
        inspector.ReadLabels(QString());
        QVERIFY(inspector.tracePanel->view->isColumnHidden(TraceModel::SourceColumn));
        QCOMPARE(inspector.labelsStatus->text(), QStringLiteral("Labels: none"));
        LoadAndShowThirdFrame();
        inspector.tracePanel->Select(std::size_t(orange));
        const QStringList dump = inspector.tracePanel->stateDump->toPlainText().split('\n');
        QCOMPARE(dump.size(), 83);
        QCOMPARE(dump[COLUBK], QStringLiteral("09 COLUBK   2Eh  "));
        // One instruction earlier the store has not happened.
        PressInTrace(Qt::Key_Up);
        QCOMPARE(Selected(), orange - 1);
        QCOMPARE(inspector.tracePanel->stateDump->toPlainText().split('\n')[COLUBK],
                 QStringLiteral("09 COLUBK   84h  "));
        // The marker sits over the beam's place; the picture and the machine are as they were.
        QVERIFY(inspector.marker->isVisible());
        const TracedInstruction& before = trace[std::size_t(orange) - 1];
        const QPoint centre = inspector.marker->geometry().center();
        QCOMPARE(centre.y(), 299 - before.line);
        QCOMPARE(centre.x(), before.pixel < 0 ? 0 : 2 * before.pixel + 1);
        QCOMPARE(AddressSpace[COLUBK], uint8_t{0x2E});
        QCOMPARE(BeamLine, 249);
        // The next frame takes the marker away; so does closing the Inspector.
        window_->ClickPicture(0, 299);
        QVERIFY(!inspector.marker->isVisible());
        inspector.tracePanel->Select(0);
        QVERIFY(inspector.marker->isVisible());
        inspector.close();
        QVERIFY(!inspector.marker->isVisible());
    }

    void probeSelectsTheInstructionBeforeThePixel() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        const QPoint player = window_->FindInFrame(kRed, kPlayerBandTop, kPlayerBandBottom);
        QVERIFY(player.x() >= 0);
        window_->ClickPicture(player.x(), player.y());
        const int row = Selected();
        QVERIFY(row >= 0);
        const TracedInstruction& entry = inspector.Trace()[std::size_t(row)];
        const int line = 299 - player.y();
        const int pixel = player.x() / 2;
        QVERIFY(entry.line > line || (entry.line == line && entry.pixel <= pixel));
        const TracedInstruction& next = inspector.Trace()[std::size_t(row) + 1];
        QVERIFY(next.line < line || next.pixel > pixel);
        // Page zero after it is what the probe saw there.
        QCOMPARE(inspector.tracePanel->stateDump->toPlainText().split('\n'),
                 test::DumpLines(PageZeroMirror));
        QVERIFY(inspector.probeRegisters->text().startsWith(
            QStringLiteral("A=%1").arg(entry.A, 2, 16, QLatin1Char('0')).toUpper()));
        // The background was last written at OrangeBackground, in this frame.
        const auto colubk =
            inspector.provenance->findItems(QStringLiteral("COLUBK"), Qt::MatchExactly);
        QCOMPARE(colubk.size(), 1);
        const int provenanceRow = colubk[0]->row();
        QCOMPARE(inspector.provenance->item(provenanceRow, 1)->text(), QStringLiteral("2E"));
        // The writer's address as the program writes it: Fxxx, as its listing does.
        QCOMPARE(inspector.provenance->item(provenanceRow, 2)->text(),
                 QStringLiteral("%1 OrangeBackground")
                     .arg(QString::number(entryAt(inspector, "OrangeBackground").pc | 0xE000u, 16)
                              .toUpper()));
        QCOMPARE(inspector.provenance->item(provenanceRow, 3)->text(), QStringLiteral("279"));
        QCOMPARE(inspector.provenance->item(provenanceRow, 5)->text(), QStringLiteral("0"));
        emit inspector.provenance->cellDoubleClicked(provenanceRow, 0);
        QCOMPARE(Selected(), RowAt(inspector.Trace(), Label("OrangeBackground")));
    }

    void keysStepByInstructionAndLine() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        const std::vector<TracedInstruction>& trace = inspector.Trace();
        inspector.tracePanel->view->setFocus();
        PressInTrace(Qt::Key_End);
        QCOMPARE(Selected(), int(trace.size()) - 1);
        QCOMPARE(trace.back().line, 249);
        QVERIFY(trace.back().status & StatusVsync);
        PressInTrace(Qt::Key_Home);
        QCOMPARE(Selected(), 0);
        PressInTrace(Qt::Key_Down);
        QCOMPARE(Selected(), 1);
        // Line 299 ends at the first WSYNC; Page Down goes to line 298's first instruction.
        PressInTrace(Qt::Key_PageDown);
        const int line298 = Selected();
        QCOMPARE(trace[std::size_t(line298)].line, 298);
        QCOMPARE(trace[std::size_t(line298) - 1].line, 299);
        QVERIFY(trace[std::size_t(line298) - 1].status & StatusWsync);
        PressInTrace(Qt::Key_PageDown);
        QCOMPARE(trace[std::size_t(Selected())].line, 297);
        PressInTrace(Qt::Key_PageUp);
        QCOMPARE(Selected(), line298);
        PressInTrace(Qt::Key_PageUp);
        QCOMPARE(Selected(), 0);
    }

    void findNextWriteToColubk() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        TracePanel& panel = *inspector.tracePanel;
        const std::vector<TracedInstruction>& trace = inspector.Trace();
        panel.Select(0);
        panel.findKind->setCurrentIndex(int(TraceQuery::Kind::WritesRegister));
        panel.findText->setText(QStringLiteral("colubk"));
        panel.findNext->click();
        QCOMPARE(Selected(), RowAt(trace, Label("BlueBackground")));
        QCOMPARE(trace[std::size_t(Selected())].line, 299);
        panel.findNext->click();
        QCOMPARE(Selected(), RowAt(trace, Label("OrangeBackground")));
        QCOMPARE(trace[std::size_t(Selected())].line, 279);
        QVERIFY(!panel.Find(true));
        QCOMPARE(Selected(), RowAt(trace, Label("OrangeBackground")));
        panel.findPrevious->click();
        QCOMPARE(Selected(), RowAt(trace, Label("BlueBackground")));
        // By address or label, and by line.
        panel.findKind->setCurrentIndex(int(TraceQuery::Kind::RunsAt));
        panel.findText->setText(QStringLiteral("PlayerBand"));
        panel.findNext->click();
        QCOMPARE(trace[std::size_t(Selected())].pc & kAddressMask, Label("PlayerBand"));
        panel.findKind->setCurrentIndex(int(TraceQuery::Kind::OnLine));
        panel.findText->setText(QStringLiteral("250"));
        panel.findNext->click();
        QCOMPARE(trace[std::size_t(Selected())].line, 250);
        QCOMPARE(trace[std::size_t(Selected()) - 1].line, 251);
        panel.findKind->setCurrentIndex(int(TraceQuery::Kind::WritesRegister));
        panel.findText->setText(QStringLiteral("NOSUCH"));
        QVERIFY(!panel.Find(true));
        QVERIFY(!panel.findStatus->text().isEmpty());
    }

    // driver_rsync stores to RSYNC in the horizontal blank over and over, until the driver
    // ends each line after its most instructions: a frame far beyond 20,000 instructions.
    void aFrameOfHundredsOfThousandsOfInstructions() {
        TInspector& inspector = Open();
        window_->Load("driver_rsync");
        window_->ClickPicture(0, 299);
        const std::vector<TracedInstruction>& trace = inspector.Trace();
        QVERIFY2(trace.size() > 100'000, qPrintable(QString::number(trace.size())));
        QCOMPARE(inspector.tracePanel->model->rowCount(), int(trace.size()));
        TracePanel& panel = *inspector.tracePanel;
        panel.findKind->setCurrentIndex(int(TraceQuery::Kind::OnLine));
        panel.findText->setText(QStringLiteral("150"));
        panel.findNext->click();
        const int row = Selected();
        QCOMPARE(trace[std::size_t(row)].line, 150);
        QCOMPARE(trace[std::size_t(row) - 1].line, 151);
        const TracedInstruction& entry = trace[std::size_t(row)];
        const CpuRegisters expected{
            entry.A, entry.X, entry.Y,
            entry.P, entry.S, static_cast<uint16_t>(trace[std::size_t(row) + 1].pc | 0xE000u)};
        QCOMPARE(panel.stateRegisters->text().split('\n')[0],
                 QString::fromStdString(RegistersText(expected)));
        PressInTrace(Qt::Key_PageDown);
        QCOMPARE(trace[std::size_t(Selected())].line, 149);
        QCOMPARE(trace[std::size_t(Selected()) - 1].line, 150);
        PressInTrace(Qt::Key_End);
        QCOMPARE(Selected(), int(trace.size()) - 1);
        QCOMPARE(trace.back().line, 1);
    }

    void frameFactsFromTheTrace() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        const QStringList facts = inspector.frameFacts->text().split(QLatin1Char('\n'));
        QCOMPARE(facts, (QStringList{
                            QStringLiteral("Instructions run: %1").arg(inspector.Trace().size()),
                            QStringLiteral("Lines in the frame: 50"),
                            QStringLiteral("VSYNC on at line: 249"),
                            QStringLiteral("VSYNC off at line: 299"),
                            QStringLiteral("VBLANK on at line: 249"),
                            QStringLiteral("VBLANK off at line: 299"),
                            QStringLiteral("WSYNC: 50"),
                            QStringLiteral("Status: VSYNC"),
                        }));
        QCOMPARE(inspector.tracePanel->model->rowCount(), int(inspector.Trace().size()));
    }

    void runUntilAnAddressStopsAtIt() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        platform::Platform.showModal = [](QDialog& dialog) {
            auto& until = static_cast<RunUntilDialog&>(dialog);
            until.kind->setCurrentIndex(int(RunCondition::Kind::ReachesAddress));
            until.target->setText(QStringLiteral("OrangeBackground"));
            return int(QDialog::Accepted);
        };
        inspector.runUntil->click();
        // The first frame run (counted 3) reaches it; the machine stops right after it, in the
        // middle of that frame, which the counter and the trace show.
        QCOMPARE(frameCounter, 3);
        QVERIFY(Form().debugger.MidFrame());
        QCOMPARE(Form().Edit2->text(), QStringLiteral("3"));
        QCOMPARE(Selected(), int(inspector.Trace().size()) - 1);
        const TracedInstruction& at = inspector.Trace()[std::size_t(Selected())];
        QCOMPARE(at.pc & kAddressMask, Label("OrangeBackground"));
        QCOMPARE(at.line, 279);
        QVERIFY(stopRequested);
    }

    // Run until neither takes each frame into the views nor paints the picture: the views and
    // the picture show the frame it stopped in, with its instruction selected.
    void runUntilAWriteWithAValue() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        QSignalSpy shown(inspector.tracePanel->model, &QAbstractItemModel::modelReset);
        QSignalSpy counter(Form().Edit2, &QLineEdit::textChanged);
        RunCondition grp0;
        grp0.kind = RunCondition::Kind::WritesRegister;
        grp0.name = "GRP0";
        grp0.value = 0xFF;
        // The fourth frame is even and writes GRP0 only with 0: the fifth writes FFh.
        QVERIFY(inspector.RunUntil(grp0));
        // Stopped in the frame counted 4, right after the store.
        QCOMPARE(frameCounter, 4);
        QCOMPARE(AddressSpace[test::kFrameCountInRam] & 1, 1);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(counter.count(), 1);
        QCOMPARE(Form().Edit2->text(), QString::number(frameCounter));
        QCOMPARE(inspector.ShownFrame(), frameCounter);
        const TracedInstruction& at = inspector.Trace()[std::size_t(Selected())];
        QCOMPARE(at.value, uint8_t{0xFF});
        QCOMPARE(at.line, 279);
    }

    void runUntilACollision() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        RunCondition collision;
        collision.kind = RunCondition::Kind::CollisionBit;
        collision.latch = 2;  // CXP0FB: player 0 and the playfield
        collision.bit = 7;
        QVERIFY(inspector.RunUntil(collision));
        QCOMPARE(frameCounter, 4);  // stopped in the frame counted 4
        QCOMPARE(AddressSpace[test::kFrameCountInRam] & 1, 1);
        const int line = inspector.Trace()[std::size_t(Selected())].line;
        QVERIFY2(line <= 259 && line >= 250, qPrintable(QString::number(line)));
        QVERIFY(Tia.collisionWord & (1u << collision.CollisionWordBit()));
    }

    void runUntilStopsOnEscAndOnABadOpcode() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        RunCondition never;
        never.kind = RunCondition::Kind::CollisionBit;
        never.latch = 0;  // CXM0P: no missile is ever drawn
        window_->onMessages = [&] {
            if (frameCounter == 10) QTest::keyClick(&inspector, Qt::Key_Escape);
        };
        QVERIFY(!inspector.RunUntil(never));
        QCOMPARE(frameCounter, 10);
        window_->onMessages = nullptr;

        window_->Load("ui_bad_opcode");
        RunCondition line;
        line.kind = RunCondition::Kind::ReachesLine;
        line.line = 100;  // its frames are ten lines long
        QVERIFY(!inspector.RunUntil(line));
        QCOMPARE(window_->messages, QStringList{QStringLiteral("Bad opcode @:1234 (F234)")});
        QCOMPARE(frameCounter, 3);
        QVERIFY(inspector.Trace().back().status & StatusBadOpcode);
    }

    // Whichever way a cartridge comes, nothing of the one before stays in the Inspector: not
    // its trace, probe, writers, objects, facts, selection, statuses, ring, kept point or strip.
    void aLoadStartsEveryViewAfresh() {
        for (const LoadRoute& route : LoadRoutes()) {
            const QByteArray name = route.name;
            qInfo("%s", name.constData());
            cleanup();
            init();
            TInspector& inspector = Open();
            FillEveryView(inspector);
            route.load();
            QVERIFY2(window_->messages.isEmpty(), name.constData());
            QCOMPARE(frameCounter, 0);
            VerifyFresh(inspector);
            // The first frame of the new cartridge is traced from its own start.
            window_->ClickPicture(0, 299);
            QCOMPARE(inspector.ShownFrame(), 0);
            QVERIFY(!inspector.Trace().empty());
            QCOMPARE(inspector.strip->history.Size(), std::size_t{0});
        }
    }

    void aLoadWhileTheInspectorIsClosedStartsItAfreshToo() {
        TInspector& inspector = Open();
        FillEveryView(inspector);
        inspector.close();
        window_->Load("ui_probe");
        Form().Inspector1->trigger();
        QCOMPARE(Form().Inspector, &inspector);
        VerifyFresh(inspector);
    }

    void aFailedLoadChangesNothing() {
        TInspector& inspector = Open();
        FillEveryView(inspector);
        const std::vector<TracedInstruction> trace = inspector.Trace();
        const QString point = inspector.probePoint->text();
        const QString dump = inspector.tracePanel->stateDump->toPlainText();
        const std::size_t strip = inspector.strip->history.Size();
        const int32_t line = inspector.probeLine;
        window_->Load("no_such_cartridge");
        QCOMPARE(window_->messages.size(), 1);
        QCOMPARE(inspector.Trace().size(), trace.size());
        QCOMPARE(inspector.probePoint->text(), point);
        QCOMPARE(inspector.tracePanel->stateDump->toPlainText(), dump);
        QCOMPARE(inspector.strip->history.Size(), strip);
        QCOMPARE(inspector.probeLine, line);
        QVERIFY(inspector.keepProbing->isChecked());
        QVERIFY(inspector.marker->isVisible());
    }

    // With Keep probing on, a click elsewhere moves the kept point, stopped or running.
    void keepProbingFollowsAClick() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        const QPoint player = Player();
        window_->ClickPicture(player.x(), player.y());
        inspector.keepProbing->setChecked(true);
        window_->RunFrames(frameCounter + 4);
        QCOMPARE(inspector.probeLine, 299 - player.y());

        // Stopped: the click runs a frame, probed at the new point, where the strip begins anew.
        const QPoint background(player.x() >= 80 ? player.x() - 60 : player.x() + 60, player.y());
        window_->ClickPicture(background.x(), background.y());
        QCOMPARE(inspector.probeLine, 299 - background.y());
        QCOMPARE(inspector.probeColumn, background.x() / 2);
        QCOMPARE(
            inspector.probePoint->text(),
            QStringLiteral("Line %1, pixel %2").arg(299 - background.y()).arg(background.x() / 2));
        QCOMPARE(inspector.strip->history.Size(), std::size_t{1});
        window_->RunFrames(frameCounter + 3);
        QCOMPARE(inspector.strip->history.Size(), std::size_t{4});
        for (std::size_t i = 0; i < inspector.strip->history.Size(); ++i) {
            QVERIFY(inspector.strip->history.At(i).captured);
            QCOMPARE(inspector.strip->history.At(i).objects & MaskPlayer0, 0);
        }

        // Running: the point moves at the next frame.
        bool clicked = false;
        const int32_t start = frameCounter;
        window_->onMessages = [&] {
            if (!clicked && frameCounter == start + 2) {
                clicked = true;
                window_->ClickPicture(player.x(), player.y());
            }
            if (frameCounter == start + 6) window_->Tap(Qt::Key_Escape);
        };
        Form().Button1->click();
        window_->onMessages = nullptr;
        QCOMPARE(inspector.probeLine, 299 - player.y());
        QCOMPARE(inspector.probeColumn, player.x() / 2);
        QCOMPARE(inspector.strip->history.Size(), std::size_t{4});
        QCOMPARE(Probe.probeColumn, kProbeDisarmed);  // it fired in the last frame
    }

    // While Run runs the views take a frame about ten times a second of the run's own time (the
    // test's clock), the strip every frame; the last frame when the run ends.
    void runShowsTheLastFrameTenTimesASecond() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        const QPoint player = Player();
        window_->ClickPicture(player.x(), player.y());
        inspector.keepProbing->setChecked(true);
        const int32_t first = frameCounter;
        QSignalSpy shown(inspector.tracePanel->model, &QAbstractItemModel::modelReset);
        window_->RunFrames(first + 120);  // two seconds at 60 frames a second
        const int32_t ran = frameCounter - first;
        QVERIFY2(shown.count() >= 15 && shown.count() <= 23,
                 qPrintable(QString::number(shown.count())));
        QCOMPARE(inspector.strip->history.Size(), std::size_t(ran));
        // The run's last frame, at once.
        QCOMPARE(inspector.ShownFrame(), frameCounter - 1);
        QCOMPARE(inspector.traceGroup->title(),
                 QStringLiteral("Frame trace: frame %1").arg(frameCounter - 1));
        QVERIFY(inspector.Trace().back().status & StatusVsync);
        QCOMPARE(Form().Edit2->text(), QString::number(frameCounter - 1));
    }

    // Stopped by Esc after many frames, Run until has taken none of them into the views or the
    // picture before it stopped.
    void runUntilRunsWithoutShowingEachFrame() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        QSignalSpy shown(inspector.tracePanel->model, &QAbstractItemModel::modelReset);
        QSignalSpy counter(Form().Edit2, &QLineEdit::textChanged);
        RunCondition never;
        never.kind = RunCondition::Kind::CollisionBit;
        never.latch = 0;  // CXM0P: no missile is ever drawn
        const int32_t first = frameCounter;
        window_->onMessages = [&] {
            if (frameCounter == first + 40) QTest::keyClick(&inspector, Qt::Key_Escape);
        };
        QVERIFY(!inspector.RunUntil(never));
        window_->onMessages = nullptr;
        QCOMPARE(frameCounter, first + 40);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(counter.count(), 1);
        QCOMPARE(inspector.ShownFrame(), frameCounter - 1);
        QCOMPARE(Form().Edit2->text(), QString::number(frameCounter - 1));
    }

    // Each panel names the frame it describes; the writers' table selects a store only in its
    // own frame's trace; the machine after the selected instruction goes with the selection.
    void everyPanelNamesItsFrame() {
        TInspector& inspector = Open();
        LoadAndShowThirdFrame();
        QCOMPARE(inspector.traceGroup->title(), QStringLiteral("Frame trace: frame 2"));
        QCOMPARE(inspector.details->tabText(2), QStringLiteral("Frame 2"));
        QCOMPARE(inspector.probeGroup->title(), QStringLiteral("Probe: frame 2"));
        QCOMPARE(inspector.details->tabText(0), QStringLiteral("Who wrote"));
        const QPoint player = Player();
        window_->ClickPicture(player.x(), player.y());
        QCOMPARE(inspector.traceGroup->title(), QStringLiteral("Frame trace: frame 3"));
        QCOMPARE(inspector.probeGroup->title(), QStringLiteral("Probe: frame 3"));
        QCOMPARE(inspector.details->tabText(0), QStringLiteral("Who wrote: frame 3"));
        QCOMPARE(inspector.details->tabText(1), QStringLiteral("Objects: frame 3"));
        QCOMPARE(inspector.tracePanel->stateTitle->text(),
                 QStringLiteral("After the selected instruction of frame 3:"));
        QVERIFY(!inspector.tracePanel->stateDump->toPlainText().isEmpty());

        // A frame without a probe: the trace, the facts and the machine after move on, the
        // probe, its writers and its objects stay with frame 3.
        Form().Button3Click();  // Step
        QCOMPARE(inspector.traceGroup->title(), QStringLiteral("Frame trace: frame 4"));
        QCOMPARE(inspector.details->tabText(2), QStringLiteral("Frame 4"));
        QCOMPARE(inspector.probeGroup->title(), QStringLiteral("Probe: frame 3"));
        QCOMPARE(inspector.details->tabText(0), QStringLiteral("Who wrote: frame 3"));
        QCOMPARE(inspector.details->tabText(1), QStringLiteral("Objects: frame 3"));
        QCOMPARE(inspector.tracePanel->stateTitle->text(),
                 QStringLiteral("After the selected instruction of frame 4:"));
        QVERIFY(inspector.tracePanel->stateDump->toPlainText().isEmpty());
        QVERIFY(inspector.tracePanel->stateRegisters->text().isEmpty());
        QCOMPARE(Selected(), -1);
        const auto colubk =
            inspector.provenance->findItems(QStringLiteral("COLUBK"), Qt::MatchExactly);
        QCOMPARE(colubk.size(), 1);
        emit inspector.provenance->cellDoubleClicked(colubk[0]->row(), 0);
        QCOMPARE(Selected(), -1);
        QCOMPARE(inspector.tracePanel->findStatus->text(),
                 QStringLiteral("The writers are of frame 3; the trace shows frame 4."));
    }

    void escInTheInspectorStopsARun() {
        TInspector& inspector = Open();
        window_->Load("ui_inspector");
        window_->onMessages = [&] {
            if (frameCounter == 5) QTest::keyClick(&inspector, Qt::Key_Escape);
        };
        Form().Button1->click();
        QCOMPARE(frameCounter, 5);
        QVERIFY(stopRequested);
    }
};

}  // namespace vexmor

VEXMOR_WINDOW_TEST(InspectorTest);
#include "inspector_test.moc"
