#include "ui/inspector.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "analysis/disassembler.h"
#include "analysis/dump.h"
#include "analysis/explain.h"
#include "analysis/provenance.h"
#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "core/machine/machine.h"
#include "core/tia/tia.h"
#include "frontend/palette.h"
#include "frontend/probe_view.h"
#include "ui/mainwindow.h"
#include "ui/platform.h"

namespace vexmor {

namespace {

QSettings Settings() {
    return QSettings(QStringLiteral("vexmor"), QStringLiteral("vexmor-analyzer"));
}
const QString kGeometryKey = QStringLiteral("inspector/geometry");
// What the trace panel shows while the trace holds no frame. The panel is handed this or the
// trace itself, both by reference, so that its model's copy is the frame's only one.
const std::vector<TracedInstruction> kNoTrace;

QRgb Rgb(uint8_t colour) { return 0xFF000000u | NtscPalette[colour >> 1]; }

QTableWidget* Table(const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 4);
    return table;
}

void SetCell(QTableWidget* table, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = table->item(row, column)) {
        item->setText(text);
    } else {
        table->setItem(row, column, new QTableWidgetItem(text));
    }
}

QGroupBox* Group(const QString& title, QWidget* content) {
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

QString Hex4(unsigned value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// A traced instruction's registers with PC as it stood after it: the next instruction's address.
CpuRegisters RegistersAfter(const std::vector<TracedInstruction>& trace, std::size_t row) {
    const TracedInstruction& entry = trace[row];
    const uint16_t pc = row + 1 < trace.size() ? trace[row + 1].pc : Cpu.PC;
    return {entry.A, entry.X, entry.Y, entry.P, entry.S, pc};
}

// Watches a replayed frame for the first instruction after which a collision latch bit reads
// set when it did not before. The latches hold the collisions of every pixel before the beam,
// so the pixels up to the instruction's are drawn first, as a read of the latch would draw them.
class CollisionWatch : public FrameListener {
  public:
    CollisionWatch(uint16_t bit, bool set) : bit_(bit), set_(set) {}
    std::optional<std::size_t> found;
    void BeforeInstruction(const uint8_t*) override {}
    bool AfterInstruction(const uint8_t*, int32_t, RunStatus) override {
        CatchUpWithBeam();
        const bool set = (Tia.collisionWord & bit_) != 0;
        if (set && !set_) {
            found = executed_;
            return true;
        }
        set_ = set;
        ++executed_;
        return false;
    }

  private:
    uint16_t bit_;
    bool set_;
    std::size_t executed_ = 0;
};

}  // namespace

// ---- The sticky probe's strip ----

ProbeStrip::ProbeStrip(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ProbeStrip::sizeHint() const {
    return {static_cast<int>(kProbeHistoryFrames) * kColumnWidth,
            kColourHeight + 6 * kObjectRowHeight + 1};
}

void ProbeStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x40, 0x40, 0x40));
    for (std::size_t i = 0; i < history.Size(); ++i) {
        const ProbeSample& sample = history.At(i);
        const int x = static_cast<int>(i) * kColumnWidth;
        if (!sample.captured) {
            painter.fillRect(x, 0, kColumnWidth, height(), QColor(0x90, 0x90, 0x90));
            continue;
        }
        painter.fillRect(x, 0, kColumnWidth, kColourHeight, QColor(Rgb(sample.colour)));
        for (std::size_t object = 0; object < ObjectCaptions.size(); ++object) {
            if (!ObjectCaptured(sample.objects, object)) continue;
            const int y = kColourHeight + 1 + static_cast<int>(object) * kObjectRowHeight;
            painter.fillRect(x, y, kColumnWidth, kObjectRowHeight - 1, Qt::white);
        }
    }
}

// ---- The marker over the main window's picture ----

BeamMarker::BeamMarker(QWidget* picture) : QWidget(picture) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(kSize, kSize);
    hide();
}

void BeamMarker::MarkAt(int32_t line, int32_t pixel) {
    const int x = pixel < 0 ? 0 : 2 * pixel + 1;  // the middle of the pixel's two columns
    const int y = kFrameLines - line;
    move(x - kSize / 2, y - kSize / 2);
    show();
    raise();
}

void BeamMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(1, 1, kSize - 3, kSize - 3);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(0, 0, kSize - 1, kSize - 1);
}

// ---- Run until ----

RunUntilDialog::RunUntilDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Run until"));
    kind = new QComboBox;
    kind->addItems({QStringLiteral("The program reaches an address or label"),
                    QStringLiteral("A register is written"),
                    QStringLiteral("A collision latch bit becomes set"),
                    QStringLiteral("A line is reached")});
    target = new QLineEdit;
    target->setPlaceholderText(QStringLiteral("F012 or Kernel; COLUBK; CXP0FB D7; 200"));
    value = new QLineEdit;
    value->setPlaceholderText(QStringLiteral("optional: 2E; for a line A=05"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Until"), kind);
    layout->addRow(QStringLiteral("Where"), target);
    layout->addRow(QStringLiteral("Value"), value);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// ---- The Inspector ----

TInspector::TInspector(TForm1& form)
    : QWidget(&form, Qt::Window),
      form_(form),
      frameStart_(std::make_unique<MachineSnapshot>()),
      tracedStart_(std::make_unique<MachineSnapshot>()),
      replayPixels_(static_cast<std::size_t>(kPictureWidth) * kPictureHeight) {
    setWindowTitle(QStringLiteral("Inspector"));
    for (std::size_t r = 0; r < replayRows_.size(); ++r)
        replayRows_[r] = replayPixels_.data() + (replayRows_.size() - 1 - r) * kPictureWidth;

    probePoint = new QLabel(QStringLiteral("No probe yet: click the picture."));
    probeRegisters = new QLabel;
    probeRegisters->setFont(platform::MemoFont());
    probeRegisters->setTextInteractionFlags(Qt::TextSelectableByMouse);
    probeInstruction = new QLabel;
    probeInstruction->setFont(platform::MemoFont());
    keepProbing = new QCheckBox(QStringLiteral("Keep probing"));
    strip = new ProbeStrip(nullptr);
    auto* probePanel = new QWidget;
    auto* probeLayout = new QVBoxLayout(probePanel);
    probeLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : std::initializer_list<QWidget*>{probePoint, probeRegisters,
                                                           probeInstruction, keepProbing, strip})
        probeLayout->addWidget(widget);

    provenance =
        Table({QStringLiteral("Register"), QStringLiteral("Value"), QStringLiteral("Written by"),
               QStringLiteral("Line"), QStringLiteral("Cycle"), QStringLiteral("Frames ago")});
    provenance->setFont(platform::MemoFont());
    for (int column = 0; column < 5; ++column)
        provenance->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    objects = Table({QStringLiteral("Object"), QStringLiteral("Drawn"), QStringLiteral("Visible"),
                     QStringLiteral("Reason")});
    objects->setRowCount(static_cast<int>(ObjectCaptions.size()));
    for (std::size_t row = 0; row < ObjectCaptions.size(); ++row)
        SetCell(objects, static_cast<int>(row), 0, QString::fromLatin1(ObjectCaptions[row]));
    for (int column = 0; column < 3; ++column)
        objects->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    objects->setFixedHeight(objects->horizontalHeader()->sizeHint().height() +
                            6 * objects->verticalHeader()->defaultSectionSize() + 4);
    frameFacts = new QLabel;
    frameFacts->setFont(platform::MemoFont());
    frameFacts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    runUntil = new QPushButton(QStringLiteral("Run until..."));
    runStatus = new QLabel;
    labelsStatus = new QLabel(QStringLiteral("Labels: none"));
    tracePanel = new TracePanel;

    auto* runBar = new QHBoxLayout;
    runBar->addWidget(runUntil);
    runBar->addWidget(runStatus, 1);
    // Wide enough for the objects' reasons and the provenance table's columns.
    auto* leftPanel = new QWidget;
    leftPanel->setFixedWidth(560);
    auto* left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(Group(QStringLiteral("Probe"), probePanel));
    left->addWidget(Group(QStringLiteral("Who wrote what the pixel used"), provenance), 1);
    left->addWidget(Group(QStringLiteral("Objects at the pixel"), objects));
    left->addWidget(Group(QStringLiteral("Frame"), frameFacts));
    left->addLayout(runBar);
    auto* right = new QVBoxLayout;
    right->addWidget(labelsStatus);
    right->addWidget(Group(QStringLiteral("Frame trace"), tracePanel), 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(leftPanel);
    layout->addLayout(right, 1);

    marker = new BeamMarker(form_.xmg);

    connect(&form_, &TForm1::FrameStarting, this, &TInspector::FrameStarting);
    connect(&form_, &TForm1::FrameDone, this, &TInspector::FrameDone);
    connect(&form_, &TForm1::CartridgeLoaded, this, &TInspector::CartridgeLoaded);
    connect(keepProbing, &QCheckBox::toggled, this, [this](bool on) {
        if (on) strip->history.Clear();
        strip->update();
    });
    connect(tracePanel, &TracePanel::RowSelected, this, &TInspector::ShowRow);
    connect(provenance, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { SelectProvenanceWriter(row); });
    connect(runUntil, &QPushButton::clicked, this, &TInspector::RunUntilClicked);

    runUntil->setEnabled(false);
    if (!form_.cartridgeFileName.isEmpty()) CartridgeLoaded(form_.cartridgeFileName);
    ShowFrameFacts();
    const QByteArray geometry = Settings().value(kGeometryKey).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        resize(1440, 820);
        move(form_.frameGeometry().topRight() + QPoint(8, 0));
    }
}

// Still open when the main window goes, it keeps its place for the next time.
TInspector::~TInspector() {
    if (isVisible()) SaveGeometry();
    if (form_.frameListener == &trace_) form_.frameListener = nullptr;
}

void TInspector::ReadLabels(const QString& symbolFile) {
    std::string reason;
    SymbolTable symbols;
    haveLabels_ = ReadSymbolFile(QFile::encodeName(symbolFile).toStdString(), symbols, reason);
    symbols_ = haveLabels_ ? std::move(symbols) : SymbolTable{};
    labels_ = Labels(symbols_);
    labelsStatus->setText(haveLabels_
                              ? QStringLiteral("Labels: %1").arg(QFileInfo(symbolFile).fileName())
                              : QStringLiteral("Labels: none"));
    labelsStatus->setToolTip(haveLabels_ ? symbolFile : QString());
    tracePanel->SetTrace(traceValid_ ? Trace() : kNoTrace, haveLabels_ ? &symbols_ : nullptr,
                         haveLabels_ ? &labels_ : nullptr);
}

// The labels come from dasm's symbol file beside the cartridge, game.sym for game.bin. Run
// until needs a cartridge, as Run does.
void TInspector::CartridgeLoaded(const QString& fileName) {
    runUntil->setEnabled(true);
    const QFileInfo cartridge(fileName);
    ReadLabels(cartridge.dir().filePath(cartridge.completeBaseName() + QStringLiteral(".sym")));
}

// With "Keep probing" the probe is armed again at the same pixel before every frame. The
// frame's start is kept for replays.
void TInspector::FrameStarting() {
    marker->hide();
    tracing_ = isVisible();
    if (!tracing_) {
        traceValid_ = false;
        return;
    }
    if (keepProbing->isChecked() && probeLine >= 0) {
        Probe.probeLine = probeLine;
        Probe.probeColumn = probeColumn;
    }
    probeArmed_ = Probe.probeColumn >= 0 && Probe.probeColumn < kPictureWidth / 2;
    if (probeArmed_) {
        probeLine = Probe.probeLine;
        probeColumn = Probe.probeColumn;
    }
    TakeSnapshot(*frameStart_);
}

// The driver disarms the probe when it captures, so an armed probe that is now disarmed fired
// in this frame.
void TInspector::FrameDone() {
    if (!tracing_ || !isVisible()) return;
    tracing_ = false;
    std::swap(frameStart_, tracedStart_);
    traceValid_ = form_.frameListener == &trace_;
    const bool armed = probeArmed_;
    const bool captured = armed && Probe.probeColumn == kProbeDisarmed;
    probeArmed_ = false;
    if (keepProbing->isChecked() && probeLine >= 0) {
        ProbeSample sample;
        sample.captured = captured;
        if (captured) {
            sample.colour =
                form_.xmg->bitmaps[0]->ScanLine(kFrameLines - probeLine)[2 * probeColumn];
            sample.objects = Probe.capturedObjects;
        }
        strip->history.Add(sample);
        strip->update();
    }
    tracePanel->SetTrace(traceValid_ ? Trace() : kNoTrace, haveLabels_ ? &symbols_ : nullptr,
                         haveLabels_ ? &labels_ : nullptr);
    ShowProbe(armed, captured);
    ShowProvenance(captured);
    ShowObjects(captured);
    ShowFrameFacts();
}

// A frame without a probe leaves the panel showing the last one.
void TInspector::ShowProbe(bool armed, bool captured) {
    if (!armed) return;
    QString point = QStringLiteral("Line %1, pixel %2").arg(probeLine).arg(probeColumn);
    if (!captured) point += QStringLiteral(": not reached in this frame");
    probePoint->setText(point);
    if (!captured) {
        probeRegisters->clear();
        probeInstruction->clear();
    }
    if (!captured || !traceValid_) return;
    const std::optional<std::size_t> row = ProbedRow(Trace(), probeLine, probeColumn);
    if (!row) {
        probeRegisters->setText(QStringLiteral("No instruction ran before this pixel."));
        probeInstruction->clear();
        return;
    }
    const TracedInstruction& entry = Trace()[*row];
    probeRegisters->setText(QString::fromStdString(RegistersText(RegistersAfter(Trace(), *row))));
    const QString label =
        QString::fromStdString(InstructionLabel(entry, haveLabels_ ? &labels_ : nullptr));
    QString instruction = QStringLiteral("%1  %2").arg(
        QString::fromStdString(TracedAddressText(entry)),
        QString::fromStdString(
            Disassemble(entry.pc, entry.bytes.data(), haveLabels_ ? &labels_ : nullptr)));
    if (!label.isEmpty()) instruction += QStringLiteral("  (%1)").arg(label);
    if (entry.status & StatusWsync) instruction += QStringLiteral(", halted for WSYNC");
    probeInstruction->setText(instruction);
    tracePanel->Select(*row);
}

void TInspector::ShowProvenance(bool captured) {
    if (!captured) return;
    const std::vector<RegisterProvenance> registers = ProbedProvenance();
    provenance->setRowCount(static_cast<int>(registers.size()));
    provenanceRows_.assign(registers.size(), std::nullopt);
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const RegisterProvenance& reg = registers[i];
        const int row = static_cast<int>(i);
        SetCell(provenance, row, 0, QString::fromLatin1(reg.name));
        SetCell(provenance, row, 1,
                QStringLiteral("%1").arg(reg.value, 2, 16, QLatin1Char('0')).toUpper());
        if (!reg.written) {
            for (int column = 2; column < 6; ++column)
                SetCell(provenance, row, column, column == 2 ? QStringLiteral("never") : QString());
            continue;
        }
        const std::string* label = haveLabels_ ? labels_.CodeLabel(reg.pc) : nullptr;
        SetCell(provenance, row, 2,
                label ? QStringLiteral("%1 %2").arg(Hex4(reg.pc), QString::fromStdString(*label))
                      : Hex4(reg.pc));
        SetCell(provenance, row, 3, QString::number(reg.line));
        SetCell(provenance, row, 4, QString::number(reg.cycle));
        SetCell(provenance, row, 5, QString::number(reg.framesAgo));
        if (reg.framesAgo != 0 || !traceValid_) continue;
        const std::vector<TracedInstruction>& trace = Trace();
        for (std::size_t t = 0; t < trace.size(); ++t) {
            if (trace[t].pc == reg.pc && trace[t].line == reg.line && trace[t].cycle == reg.cycle) {
                provenanceRows_[i] = t;
                break;
            }
        }
    }
}

// A double-click on a register's row selects the instruction that wrote it, when that was in
// the frame the trace holds.
void TInspector::SelectProvenanceWriter(int provenanceRow) {
    if (provenanceRow < 0 || static_cast<std::size_t>(provenanceRow) >= provenanceRows_.size())
        return;
    if (const auto row = provenanceRows_[static_cast<std::size_t>(provenanceRow)]) {
        tracePanel->Select(*row);
    } else {
        tracePanel->findStatus->setText(
            QStringLiteral("That store ran in an earlier frame, which the trace does not hold."));
    }
}

// The objects in the check boxes' order, with the reasons the drawing's own rules give.
void TInspector::ShowObjects(bool captured) {
    if (!captured) return;
    const std::array<ObjectExplanation, 6> explained = ExplainProbedPixel();
    const auto yesNo = [](bool yes) { return yes ? QStringLiteral("yes") : QStringLiteral("no"); };
    for (std::size_t row = 0; row < explained.size(); ++row) {
        const int r = static_cast<int>(row);
        SetCell(objects, r, 0, QString::fromLatin1(explained[row].object));
        if (explained[row].counter >= 0)
            objects->item(r, 0)->setToolTip(
                QStringLiteral("Position counter here: %1").arg(explained[row].counter));
        SetCell(objects, r, 1, yesNo(explained[row].drawn));
        SetCell(objects, r, 2, yesNo(explained[row].visible));
        SetCell(objects, r, 3, QString::fromStdString(explained[row].reason));
        objects->item(r, 3)->setToolTip(QString::fromStdString(explained[row].reason));
    }
}

void TInspector::ShowFrameFacts() {
    if (frameCounter == 0) {
        frameFacts->setText(QStringLiteral("No frame has run yet."));
        return;
    }
    const auto status = static_cast<RunStatus>(lastRunStatus);
    QStringList facts;
    if (traceValid_) {
        const FrameFacts traced = CollectFrameFacts(Trace());
        facts << QStringLiteral("Instructions run: %1%2")
                     .arg(traced.instructions)
                     .arg(trace_.Full() ? QStringLiteral(" (the trace is full)") : QString());
        facts << QStringLiteral("Lines in the frame: %1").arg(FrameLinesTaken());
        facts << QStringLiteral("VSYNC on at line: %1")
                     .arg(QString::fromStdString(LinesText(traced.vsyncOn)));
        facts << QStringLiteral("VSYNC off at line: %1")
                     .arg(QString::fromStdString(LinesText(traced.vsyncOff)));
        facts << QStringLiteral("VBLANK on at line: %1")
                     .arg(QString::fromStdString(LinesText(traced.vblankOn)));
        facts << QStringLiteral("VBLANK off at line: %1")
                     .arg(QString::fromStdString(LinesText(traced.vblankOff)));
        facts << QStringLiteral("WSYNC: %1").arg(traced.wsyncs);
    } else {
        facts << QStringLiteral("Lines in the frame: %1").arg(FrameLinesTaken());
    }
    facts << QStringLiteral("Status: %1").arg(QString::fromStdString(FrameStatusText(status)));
    frameFacts->setText(facts.join(QLatin1Char('\n')));
}

bool TInspector::MachineAfter(std::size_t row, MachineSnapshot& into) {
    if (!traceValid_ || row >= Trace().size()) return false;
    auto now = std::make_unique<MachineSnapshot>();
    TakeSnapshot(*now);
    const bool reached = ReplayTo(*tracedStart_, row, replayRows_.data());
    if (reached) TakeSnapshot(into);
    RestoreSnapshot(*now);
    return reached;
}

// The selected instruction: the machine right after it, and the beam's place on the picture.
void TInspector::ShowRow(std::size_t row) {
    auto after = std::make_unique<MachineSnapshot>();
    if (!MachineAfter(row, *after)) return;
    const TracedInstruction& entry = Trace()[row];
    QString where = QStringLiteral("Line %1, cycle %2, ").arg(entry.line).arg(entry.cycle);
    where += entry.pixel >= 0 ? QStringLiteral("pixel %1").arg(entry.pixel)
                              : QStringLiteral("horizontal blank");
    tracePanel->stateRegisters->setText(
        QStringLiteral("%1\n%2").arg(QString::fromStdString(RegistersText(after->cpu)), where));
    QStringList lines;
    for (const std::string& line : DumpPageZero(after->space.data()))
        lines << QString::fromStdString(line);
    tracePanel->stateDump->setPlainText(lines.join(QLatin1Char('\n')));
    marker->MarkAt(entry.line, entry.pixel);
}

// The first instruction after which the latch bit reads set, found by replaying the frame with a
// watch on it; only a frame that ends with the bit set, or clears the latches, can have one.
std::optional<std::size_t> TInspector::CollisionRow(const RunCondition& condition) {
    const auto bit = static_cast<uint16_t>(1u << condition.CollisionWordBit());
    const bool clears = std::any_of(Trace().begin(), Trace().end(), [](const TracedInstruction& e) {
        const char* name = e.access == TracedAccess::Store ? StoreRegisterName(e.address) : nullptr;
        return name && std::string_view(name) == "CXCLR";
    });
    if ((Tia.collisionWord & bit) == 0 && !clears) return std::nullopt;
    auto now = std::make_unique<MachineSnapshot>();
    TakeSnapshot(*now);
    RestoreSnapshot(*tracedStart_);
    CollisionWatch watch(bit, (Tia.collisionWord & bit) != 0);
    RunFrame(AddressSpace, replayRows_.data(), watch);
    RestoreSnapshot(*now);
    return watch.found;
}

bool TInspector::RunUntil(const RunCondition& condition) {
    std::optional<std::size_t> hit;
    const int32_t firstFrame = frameCounter;
    runStatus->setText(QStringLiteral("Running..."));
    form_.RunUnpaced([&] {
        if (!traceValid_) return false;
        hit = condition.kind == RunCondition::Kind::CollisionBit ? CollisionRow(condition)
                                                                 : FirstMatch(Trace(), condition);
        return hit.has_value();
    });
    if (!hit) {
        runStatus->setText(QStringLiteral("Stopped after %1 frames; the condition did not hold.")
                               .arg(frameCounter - firstFrame));
        return false;
    }
    runStatus->setText(QStringLiteral("Held in the frame counted %1.").arg(frameCounter - 1));
    tracePanel->Select(*hit);
    return true;
}

void TInspector::RunUntilClicked() {
    RunUntilDialog dialog(this);
    runUntilDialog = &dialog;
    const int result = platform::ShowModal(dialog);
    runUntilDialog = nullptr;
    if (result != QDialog::Accepted) return;
    const auto kind = static_cast<RunCondition::Kind>(dialog.kind->currentIndex());
    const ParsedRunCondition parsed =
        ParseRunCondition(kind, dialog.target->text().toStdString(),
                          dialog.value->text().toStdString(), haveLabels_ ? &symbols_ : nullptr);
    if (!parsed.condition) {
        runStatus->setText(QString::fromStdString(parsed.error));
        return;
    }
    RunUntil(*parsed.condition);
}

void TInspector::SaveGeometry() const { Settings().setValue(kGeometryKey, saveGeometry()); }

// While open, every frame runs traced.
void TInspector::showEvent(QShowEvent* event) {
    form_.frameListener = &trace_;
    QWidget::showEvent(event);
}

void TInspector::closeEvent(QCloseEvent* event) {
    SaveGeometry();
    event->accept();
}

void TInspector::hideEvent(QHideEvent* event) {
    marker->hide();
    if (form_.frameListener == &trace_) form_.frameListener = nullptr;
    QWidget::hideEvent(event);
}

// Esc stops a run from here as it does from the main window.
void TInspector::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        stopRequested = true;
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vexmor
