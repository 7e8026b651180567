/*
 * Builds the Inspector, a separate window of the main window that shows one emulated frame in
 * depth. It presents the instruction trace, the probed pixel, who wrote the registers that pixel
 * used, the objects there, the frame's facts, breakpoints, editable machine state and step and
 * back controls. The main window's signals drive it: FrameStarting snapshots the machine at a
 * frame's start, FrameDone rotates that snapshot into latestStart_, and ShowLastFrame copies it
 * into shownStart_ and refreshes every view. Replays for a selected trace row start from
 * shownStart_. While visible, the window installs its trace as the main window's frame listener;
 * Stopped and the step handlers feed the same display path.
 */
#include "ui/inspector.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <tuple>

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
#include "frontend/program_words.h"
#include "ui/mainwindow.h"
#include "ui/platform.h"

namespace vexmor {

namespace {

// The settings key under which SaveGeometry stores the window's geometry and PlaceOnScreen reads
// it back.
const QString kGeometryKey = QStringLiteral("inspector/geometry");
const QString kNoProbe = QStringLiteral("No probe yet: click the picture.");
// What the trace panel shows while the trace holds no frame. The panel is handed this or the
// trace itself, both by reference, so that its model's copy is the frame's only one.
const std::vector<TracedInstruction> kNoTrace;
// While Run runs, the views take its last frame at most this often.
constexpr double kShowsPerSecond = 10;

// The colour byte's low bit is dropped before the palette look-up, so 0x1E and 0x1F both read
// entry 0x0F. The alpha byte is forced opaque.
QRgb Rgb(uint8_t colour) { return 0xFF000000u | NtscPalette[colour >> 1]; }

// Created without a parent; the table gets one when a layout or tab holds it. Rows are read-only
// and selected whole, one at a time, each the font's height plus 4 pixels.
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

// After this call the cell has an item, which callers rely on when they set its tool tip next. An
// existing item is reused rather than replaced.
void SetCell(QTableWidget* table, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = table->item(row, column)) {
        item->setText(text);
    } else {
        table->setItem(row, column, new QTableWidgetItem(text));
    }
}

// Created with an empty title in the constructor; ShowTitles sets it each time the shown frame
// changes.
QGroupBox* Group(const QString& title, QWidget* content) {
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

// Zero-padded to at least four upper-case hex digits: 0x80 gives 0080.
QString Hex4(unsigned value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// A traced instruction's registers with PC as it stood after it: the next instruction's address.
CpuRegisters RegistersAfter(const std::vector<TracedInstruction>& trace, std::size_t row) {
    // The row must lie within the trace. The last row has no next entry, so its PC is read from
    // the live CPU instead.
    const TracedInstruction& entry = trace[row];
    const uint16_t pc = row + 1 < trace.size() ? trace[row + 1].pc : Cpu.PC;
    return {entry.A, entry.X, entry.Y, entry.P, entry.S, pc};
}

// The registers' text with PC, the next instruction's address, as the program writes it in the
// bank that instruction comes from.
std::string ShownRegistersText(CpuRegisters cpu, const Labels& labels,
                               const std::vector<TracedInstruction>& trace, std::size_t row) {
    // The bank follows the same rule as PC: the next traced instruction's bank, or for the last
    // row the bank ShownBank gives for that PC.
    const int bank = row + 1 < trace.size() ? trace[row + 1].bank : ShownBank(cpu.PC);
    cpu.PC = labels.Shown(cpu.PC, bank);
    return RegistersText(cpu);
}

}  // namespace

// ---- The sticky probe's strip ----

ProbeStrip::ProbeStrip(QWidget* parent) : QWidget(parent) {
    // A fixed size policy keeps the strip at its sizeHint. The font's pixel size equals one object
    // row's height, so each name fits its row.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont small = font();
    small.setPixelSize(kObjectRowHeight);
    setFont(small);
}

// Row 0 is the colour band, and rows 1 onward follow ObjectCaptions in order, the order paintEvent
// and RowAt use too.
QStringList ProbeStrip::RowNames() {
    QStringList names{QStringLiteral("Colour")};
    for (const char* caption : ObjectCaptions) names << QString::fromLatin1(caption);
    return names;
}

// Six pixels beyond the widest name. paintEvent draws the names in a box 4 pixels narrower than
// this, which leaves a gap before the sample columns.
int ProbeStrip::ColumnsLeft() const {
    int widest = 0;
    for (const QString& name : RowNames())
        widest = std::max(widest, fontMetrics().horizontalAdvance(name));
    return widest + 6;
}

// y below kColourHeight is the band, row 0. The pixel at y = kColourHeight is the gap and gives
// -1. From kColourHeight + 1, each kObjectRowHeight pixels is one object row, so kColourHeight + 1
// + kObjectRowHeight starts row 2. Past the last row, or above the strip, the result is -1.
int ProbeStrip::RowAt(int y) {
    if (y < 0) return -1;
    if (y < kColourHeight) return 0;
    const int row = 1 + (y - kColourHeight - 1) / kObjectRowHeight;
    return y > kColourHeight && row <= static_cast<int>(ObjectCaptions.size()) ? row : -1;
}

// One column per frame the history can hold, after the names. The height is the band, the
// one-pixel gap and one row per object.
QSize ProbeStrip::sizeHint() const {
    return {ColumnsLeft() + static_cast<int>(kProbeHistoryFrames) * kColumnWidth,
            kColourHeight + static_cast<int>(ObjectCaptions.size()) * kObjectRowHeight + 1};
}

void ProbeStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int left = ColumnsLeft();
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().windowText().color());
    const QStringList names = RowNames();
    for (int row = 0; row < names.size(); ++row) {
        // Names sit at the offsets RowAt decodes: row 0 is the band, and the others lie below the
        // one-pixel gap.
        const int top = row == 0 ? 0 : kColourHeight + 1 + (row - 1) * kObjectRowHeight;
        const int height = row == 0 ? kColourHeight : kObjectRowHeight;
        painter.drawText(QRect(0, top, left - 4, height), Qt::AlignRight | Qt::AlignVCenter,
                         names[row]);
    }
    painter.fillRect(left, 0, width() - left, height(), QColor(0x40, 0x40, 0x40));
    // Column i shows history.At(i). A frame whose probe was not reached is grey at full height.
    // Otherwise the band takes the probed colour, and each object the probe caught gets a white
    // cell one pixel short of its row, so the rows stay apart.
    for (std::size_t i = 0; i < history.Size(); ++i) {
        const ProbeSample& sample = history.At(i);
        const int x = left + static_cast<int>(i) * kColumnWidth;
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
    // Transparent to the mouse, so clicks still reach the picture beneath. With no system
    // background, only the two circles are painted over the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(kSize, kSize);
    hide();
}

void BeamMarker::MarkAt(int32_t line, int32_t pixel) {
    const int x = pixel < 0 ? 0 : 2 * pixel + 1;  // the middle of the pixel's two columns
    // Line L sits at picture row kFrameLines - L, the row FrameDone reads the probed colour from.
    // Pixel 5 lands at x = 11; a negative pixel, the horizontal blank, lands at the left edge.
    const int y = kFrameLines - line;
    // Offsetting by half the size centres the circles on the point, and raise keeps the marker
    // above the picture's other children.
    move(x - kSize / 2, y - kSize / 2);
    show();
    raise();
}

void BeamMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    // A white ring inside a black one shows on light and dark pixels alike.
    painter.drawEllipse(1, 1, kSize - 3, kSize - 3);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(0, 0, kSize - 1, kSize - 1);
}

// ---- Run until ----

RunUntilDialog::RunUntilDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Run until"));
    kind = new QComboBox;
    // The entries' order must match RunCondition::Kind, because RunUntilClicked turns the chosen
    // index straight into a Kind.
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
      latestStart_(std::make_unique<MachineSnapshot>()),
      shownStart_(std::make_unique<MachineSnapshot>()),
      replayPixels_(static_cast<std::size_t>(kPictureWidth) * kPictureHeight) {
    // Qt::Window in the initialiser makes this a top-level window of its own, while the main
    // window stays its parent and owner.
    setWindowTitle(QStringLiteral("Inspector"));
    // replayRows_[r] points at buffer row count - 1 - r, so entry 0 starts the buffer's last row:
    // with 3 rows, replayRows_[0] starts at 2 * kPictureWidth. MachineAfter hands these pointers
    // to ReplayTo.
    for (std::size_t r = 0; r < replayRows_.size(); ++r)
        replayRows_[r] = replayPixels_.data() + (replayRows_.size() - 1 - r) * kPictureWidth;

    probePoint = new QLabel(kNoProbe);
    probeRegisters = new QLabel;
    probeRegisters->setFont(platform::MemoFont());
    probeRegisters->setTextInteractionFlags(Qt::TextSelectableByMouse);
    probeInstruction = new QLabel;
    probeInstruction->setFont(platform::MemoFont());
    keepProbing = new QCheckBox(QStringLiteral("Keep probing"));
    // Created without a parent; the probe panel's layout adopts it.
    strip = new ProbeStrip(nullptr);
    auto* probePanel = new QWidget;
    auto* probeLayout = new QVBoxLayout(probePanel);
    probeLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : std::initializer_list<QWidget*>{probePoint, probeRegisters,
                                                           probeInstruction, keepProbing, strip})
        probeLayout->addWidget(widget);
    probeLayout->addStretch(1);

    provenance =
        Table({QStringLiteral("Register"), QStringLiteral("Value"), QStringLiteral("Written by"),
               QStringLiteral("Line"), QStringLiteral("Cycle"), QStringLiteral("Frames ago")});
    provenance->setFont(platform::MemoFont());
    // All but the last column fit their contents, and Table already stretches the last.
    for (int column = 0; column < 5; ++column)
        provenance->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    objects = Table({QStringLiteral("Object"), QStringLiteral("Drawn"), QStringLiteral("Visible"),
                     QStringLiteral("Reason")});
    // One row per object, named now. ShowObjects fills the other columns later, and StartAfresh
    // clears them.
    objects->setRowCount(static_cast<int>(ObjectCaptions.size()));
    for (std::size_t row = 0; row < ObjectCaptions.size(); ++row)
        SetCell(objects, static_cast<int>(row), 0, QString::fromLatin1(ObjectCaptions[row]));
    for (int column = 0; column < 3; ++column)
        objects->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    frameFacts = new QLabel;
    frameFacts->setFont(platform::MemoFont());
    frameFacts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    frameFacts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    runUntil = new QPushButton(QStringLiteral("Run until..."));
    runStatus = new QLabel;
    labelsStatus = new QLabel(QStringLiteral("Labels: none"));
    tracePanel = new TracePanel;

    // The trace takes the upper part and most of the room; below it the probe panel, and
    // beside that the registers' writers, the objects and the frame's facts as tabs.
    traceGroup = Group(QString(), tracePanel);
    probeGroup = Group(QString(), probePanel);
    details = new QTabWidget;
    // The tab texts start empty and are set by ShowTitles, which addresses these first three tabs
    // as indices 0, 1 and 2, so their order must stay.
    details->addTab(provenance, QString());
    details->addTab(objects, QString());
    details->addTab(frameFacts, QString());
    details->addTab(MakeBreakpointsTab(), QStringLiteral("Breakpoints"));
    details->addTab(MakeMachineTab(), QStringLiteral("Machine"));
    auto* lower = new QSplitter(Qt::Horizontal);
    lower->addWidget(probeGroup);
    lower->addWidget(details);
    lower->setStretchFactor(1, 1);
    lower->setChildrenCollapsible(false);
    splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(traceGroup);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);

    auto* topBar = new QHBoxLayout;
    topBar->addWidget(labelsStatus);
    topBar->addSpacing(16);
    topBar->addWidget(runUntil);
    topBar->addWidget(runStatus, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topBar);
    // MakeDebugBar must run before the loop below, which reads the step and back buttons and
    // keptSlider that it creates.
    layout->addWidget(MakeDebugBar());
    layout->addWidget(splitter, 1);

    // A child of the main window's picture control, so the marker's coordinates are the picture's.
    marker = new BeamMarker(form_.xmg);

    connect(&form_, &TForm1::FrameStarting, this, &TInspector::FrameStarting);
    connect(&form_, &TForm1::FrameDone, this, &TInspector::FrameDone);
    connect(&form_, &TForm1::RunEnded, this, &TInspector::RunEnded);
    connect(&form_, &TForm1::CartridgeLoaded, this, &TInspector::CartridgeLoaded);
    connect(&form_, &TForm1::Stopped, this, &TInspector::Stopped);
    // Turning Keep probing on empties the strip, so it begins with the next frame.
    connect(keepProbing, &QCheckBox::toggled, this, [this](bool on) {
        if (on) strip->history.Clear();
        strip->update();
    });
    connect(tracePanel, &TracePanel::RowSelected, this, &TInspector::ShowRow);
    connect(provenance, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { SelectProvenanceWriter(row); });
    connect(runUntil, &QPushButton::clicked, this, &TInspector::RunUntilClicked);

    // Disabled until a cartridge is loaded; CartridgeLoaded enables it.
    runUntil->setEnabled(false);
    // Each step and back button shares its slot with a shortcut on this window, and its tool tip
    // gains the key's name, as in Step one instruction (F6).
    for (const auto& [button, key, slot] :
         std::initializer_list<std::tuple<QPushButton*, QKeySequence, void (TInspector::*)()>>{
             {stepInstruction, QKeySequence(Qt::Key_F6), &TInspector::StepInstructionClicked},
             {stepLine, QKeySequence(Qt::Key_F7), &TInspector::StepLineClicked},
             {stepFrame, QKeySequence(Qt::Key_F8), &TInspector::StepFrameClicked},
             {backInstruction, QKeySequence(Qt::SHIFT | Qt::Key_F6),
              &TInspector::BackInstructionClicked},
             {backLine, QKeySequence(Qt::SHIFT | Qt::Key_F7), &TInspector::BackLineClicked},
             {backFrame, QKeySequence(Qt::SHIFT | Qt::Key_F8), &TInspector::BackFrameClicked},
         }) {
        connect(button, &QPushButton::clicked, this, slot);
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, slot);
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->toolTip(),
                                                         key.toString(QKeySequence::NativeText)));
    }
    connect(keptSlider, &QSlider::valueChanged, this, &TInspector::KeptSliderMoved);
    // A cartridge loaded before this window existed is taken up now, as if its signal had just
    // arrived.
    if (!form_.cartridgeFileName.isEmpty()) CartridgeLoaded(form_.cartridgeFileName);
    ShowFrameFacts();
    ShowTitles();
    ShowMachine();
    ShowKept();
    // Placed last, once every widget exists, so minimumSizeHint covers the whole contents.
    PlaceOnScreen();
}

QWidget* TInspector::MakeDebugBar() {
    // With no focus policy, clicking a button leaves keyboard focus where it was.
    const auto button = [](const QString& text, const QString& tip) {
        auto* made = new QPushButton(text);
        made->setToolTip(tip);
        made->setFocusPolicy(Qt::NoFocus);
        return made;
    };
    stepInstruction = button(QStringLiteral("Instruction"), QStringLiteral("Step one instruction"));
    stepLine =
        button(QStringLiteral("Line"), QStringLiteral("Step to the next line's first instruction"));
    stepFrame = button(QStringLiteral("Frame"), QStringLiteral("Step to the next frame's start"));
    backInstruction =
        button(QStringLiteral("Instruction"), QStringLiteral("Back to the instruction before"));
    backLine = button(QStringLiteral("Line"), QStringLiteral("Back to the line before"));
    backFrame = button(QStringLiteral("Frame"), QStringLiteral("Back to the frame's start"));
    keptSlider = new QSlider(Qt::Horizontal);
    // The range stays 0 to 0 until ShowKept sets it from the debugger's kept frames.
    keptSlider->setRange(0, 0);
    keptSlider->setToolTip(QStringLiteral("The kept frames, oldest on the left"));
    keptSlider->setFocusPolicy(Qt::NoFocus);
    keptLabel = new QLabel;
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Step:")));
    for (QPushButton* step : {stepInstruction, stepLine, stepFrame}) layout->addWidget(step);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Back:")));
    for (QPushButton* back : {backInstruction, backLine, backFrame}) layout->addWidget(back);
    layout->addSpacing(8);
    layout->addWidget(keptSlider, 1);
    layout->addWidget(keptLabel);
    return bar;
}

QWidget* TInspector::MakeBreakpointsTab() {
    breakpointList = new QListWidget;
    breakpointList->setFont(platform::MemoFont());
    breakpointText = new QLineEdit;
    breakpointText->setPlaceholderText(
        QStringLiteral("at Kernel; write RESP0; read INTIM; line 150 Y=C0; change 80"));
    addBreakpoint = new QPushButton(QStringLiteral("Add"));
    removeBreakpoint = new QPushButton(QStringLiteral("Remove"));
    breakpointStatus = new QLabel;
    breakpointStatus->setWordWrap(true);
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(breakpointList, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(breakpointText, 1);
    row->addWidget(addBreakpoint);
    row->addWidget(removeBreakpoint);
    layout->addLayout(row);
    layout->addWidget(breakpointStatus);
    // Add and Enter in the text field both pass the field's text to AddBreakpoint.
    connect(addBreakpoint, &QPushButton::clicked, this,
            [this] { AddBreakpoint(breakpointText->text()); });
    connect(breakpointText, &QLineEdit::returnPressed, this,
            [this] { AddBreakpoint(breakpointText->text()); });
    // The list's row is used as the breakpoint's index in the debugger, so removing the same row
    // from both keeps them aligned. With nothing selected, currentRow is -1 and nothing happens.
    connect(removeBreakpoint, &QPushButton::clicked, this, [this] {
        const int chosen = breakpointList->currentRow();
        if (chosen < 0) return;
        form_.debugger.RemoveBreakpoint(static_cast<std::size_t>(chosen));
        delete breakpointList->takeItem(chosen);
    });
    // Checking or clearing an item's box enables or disables the breakpoint at that item's row.
    connect(breakpointList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        form_.debugger.EnableBreakpoint(static_cast<std::size_t>(breakpointList->row(item)),
                                        item->checkState() == Qt::Checked);
    });
    return tab;
}

QWidget* TInspector::MakeMachineTab() {
    auto* tab = new QWidget;
    auto* layout = new QGridLayout(tab);
    // An edit wide enough for `digits` plus two zeros, with 12 pixels for its frame.
    const auto field = [](int digits) {
        auto* edit = new QLineEdit;
        edit->setFont(platform::MemoFont());
        edit->setMaximumWidth(
            QFontMetrics(edit->font()).horizontalAdvance(QLatin1Char('0')) * (digits + 2) + 12);
        return edit;
    };
    auto* registers = new QHBoxLayout;
    for (std::size_t r = 0; r < registerEdits.size(); ++r) {
        // Edit 5 is PC, four hex digits wide; the others are single-byte registers named by
        // kRegisterNames. Enter in an edit commits it.
        registerEdits[r] = field(r == 5 ? 4 : 2);
        registers->addWidget(
            new QLabel(r == 5 ? QStringLiteral("PC") : QString(QLatin1Char(kRegisterNames[r]))));
        registers->addWidget(registerEdits[r]);
        connect(registerEdits[r], &QLineEdit::returnPressed, this,
                [this, r] { EditRegister(r, registerEdits[r]->text()); });
    }
    registers->addStretch(1);
    auto* flags = new QHBoxLayout;
    const char* const flagNames = "NV-BDIZC";
    // Boxes run left to right from bit 7 of P to bit 0, so box 0 is N and box 7 is C, and EditFlag
    // gets 7 - bit. Box 2, which is bit 5, is disabled.
    for (std::size_t bit = 0; bit < flagBoxes.size(); ++bit) {
        flagBoxes[bit] = new QCheckBox(QString(QLatin1Char(flagNames[bit])));
        flagBoxes[bit]->setEnabled(bit != 2);
        flags->addWidget(flagBoxes[bit]);
        connect(flagBoxes[bit], &QCheckBox::clicked, this,
                [this, bit](bool on) { EditFlag(7 - bit, on); });
    }
    flags->addStretch(1);
    ramAddress = field(4);
    ramValue = field(2);
    setRam = new QPushButton(QStringLiteral("Set"));
    // Six digits wide, leaving room for a register name as well as an address.
    chipRegister = field(6);
    chipValue = field(2);
    writeChip = new QPushButton(QStringLiteral("Write"));
    auto* ram = new QHBoxLayout;
    // "NAME where = value [button]"
    const auto assignment = [ram](const QString& name, QLineEdit* where, QLineEdit* value,
                                  QPushButton* button) {
        ram->addWidget(new QLabel(name));
        ram->addWidget(where);
        ram->addWidget(new QLabel(QStringLiteral("=")));
        ram->addWidget(value);
        ram->addWidget(button);
    };
    assignment(QStringLiteral("RAM"), ramAddress, ramValue, setRam);
    ram->addSpacing(12);
    assignment(QStringLiteral("Register"), chipRegister, chipValue, writeChip);
    ram->addStretch(1);
    machineStatus = new QLabel;
    machineStatus->setWordWrap(true);
    layout->addLayout(registers, 0, 0);
    layout->addLayout(flags, 1, 0);
    layout->addLayout(ram, 2, 0);
    layout->addWidget(machineStatus, 3, 0);
    layout->setRowStretch(4, 1);
    connect(setRam, &QPushButton::clicked, this,
            [this] { EditRam(ramAddress->text(), ramValue->text()); });
    connect(writeChip, &QPushButton::clicked, this,
            [this] { EditChipRegister(chipRegister->text(), chipValue->text()); });
    return tab;
}

namespace {

// The screen's area that windows may take, whichever screen holds most of `place`.
QRect AvailableAreaFor(const QRect& place, const QWidget& near) {
    // The screen whose free area overlaps `place` most wins, the first one on a tie. With no
    // overlap, the widget's screen is used, then the primary screen; with no screen at all, a 1024
    // by 768 area.
    QScreen* best = nullptr;
    int bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(place);
        const int area = common.isEmpty() ? 0 : common.width() * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best) best = near.screen() ? near.screen() : QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect(0, 0, 1024, 768);
}

// `place` moved, and shrunk to no less than `least` where it is larger, to lie inside `area`.
QRect Inside(QRect place, const QRect& area, const QSize& least) {
    // The size is capped by the area but kept at least `least`. Right and bottom are moved in
    // first, then left and top, so an oversized window keeps its top left corner inside. Example:
    // in an area from 0 to 1919, a place from 1800 to 2199 moves to 1520 to 1919.
    place.setSize(place.size().boundedTo(area.size()).expandedTo(least));
    if (place.right() > area.right()) place.moveRight(area.right());
    if (place.bottom() > area.bottom()) place.moveBottom(area.bottom());
    if (place.left() < area.left()) place.moveLeft(area.left());
    if (place.top() < area.top()) place.moveTop(area.top());
    return place;
}

}  // namespace

// Restores a saved place when there is one. Otherwise the window goes beside the main window, on
// the side with more room, or over it at the screen's right edge when neither side holds the least
// size.
void TInspector::PlaceOnScreen() {
    const QRect main = form_.frameGeometry();
    // The window's frame round its client area, as the main window has it.
    const QMargins frame(form_.geometry().left() - main.left(), form_.geometry().top() - main.top(),
                         main.right() - form_.geometry().right(),
                         main.bottom() - form_.geometry().bottom());
    // The rectangles below are whole windows, measured with the main window's frame margins, and
    // least is the smallest client size grown by those margins.
    const QSize least = minimumSizeHint().expandedTo(minimumSize()).grownBy(frame);
    // Turns a frame rectangle into a client size and a window position.
    const auto placeAt = [&](const QRect& place) {
        resize(place.size().shrunkBy(frame));
        move(place.topLeft());
    };
    const QByteArray saved = platform::Settings().value(kGeometryKey).toByteArray();
    // A restored geometry is changed only where Inside moves or resizes it.
    if (!saved.isEmpty() && restoreGeometry(saved)) {
        // The saved place, moved onto the screen that shows most of it.
        const QRect place = geometry().marginsAdded(frame);
        const QRect inside = Inside(place, AvailableAreaFor(place, form_), least);
        if (inside != place) placeAt(inside);
        return;
    }
    // Without a saved place, the area is that of the screen holding most of the main window.
    const QRect area = AvailableAreaFor(main, form_);
    const QSize wanted(1280, 860);
    constexpr int kGap = 8;
    // The room on each side is less an 8-pixel gap: with the area's right() at 1919 and the main
    // window's right() at 999, right is 1920 - 1008 = 912.
    const int right = area.right() + 1 - (main.right() + 1 + kGap);
    const int left = main.left() - kGap - area.left();
    QRect place(QPoint(), wanted);
    if (right >= least.width() || left >= least.width()) {
        // Beside the main window, on the side with more room.
        const bool onRight = right >= least.width() && (right >= left || left < least.width());
        place.setWidth(std::min(wanted.width(), onRight ? right : left));
        place.moveTopLeft(
            {onRight ? main.right() + 1 + kGap : main.left() - kGap - place.width(), main.top()});
    } else {
        // Over it, at the screen's right edge.
        place.moveTopLeft({area.right() + 1 - wanted.width(), main.top()});
    }
    // Inside trims the result once more, for instance when the wanted height is taller than the
    // screen.
    placeAt(Inside(place, area, least));
}

// Still open when the main window goes, it keeps its place for the next time.
TInspector::~TInspector() {
    // A closed window has already saved its geometry in closeEvent.
    if (isVisible()) SaveGeometry();
    // The main window must not keep pointing at trace_, which goes with this object. The debugger
    // is then handed whatever listener remains.
    if (form_.frameListener == &trace_) form_.frameListener = nullptr;
    form_.debugger.SetListener(form_.frameListener);
}

void TInspector::ReadLabels(const QString& symbolFile, const QString& listingFile) {
    ProgramWords words = ReadProgramWords(QFile::encodeName(symbolFile).toStdString(),
                                          QFile::encodeName(listingFile).toStdString());
    // Labels count as present when either file was found. Only then are the symbols offered to the
    // parsers and the trace panel; labels_ goes to the panel in any case.
    haveLabels_ = !words.symbolFile.empty() || !words.listingFile.empty();
    symbols_ = std::move(words.symbols);
    labels_ = std::move(words.labels);
    labelsStatus->setText(QString::fromStdString(LabelsStatus(words)));
    labelsStatus->setToolTip(
        haveLabels_ ? QStringList{symbolFile, listingFile}.join(QLatin1Char('\n')) : QString());
    tracePanel->SetLabels(haveLabels_ ? &symbols_ : nullptr, &labels_);
}

// The labels come from dasm's symbol file and listing beside the cartridge, game.sym and
// game.lst for game.bin. Run until needs a cartridge, as Run does. Nothing of the cartridge
// before stays in view.
void TInspector::CartridgeLoaded(const QString& fileName) {
    // Cleared before the new labels are read, so no view shows the old cartridge's frame with the
    // new labels.
    StartAfresh();
    runUntil->setEnabled(true);
    // encodeName and decodeName convert between QString and local 8-bit file names, so non-ASCII
    // paths survive the trip through std::string.
    const std::string cartridge = QFile::encodeName(fileName).toStdString();
    ReadLabels(QFile::decodeName(BesideCartridge(cartridge, ".sym").c_str()),
               QFile::decodeName(BesideCartridge(cartridge, ".lst").c_str()));
}

void TInspector::StartAfresh() {
    // Fresh snapshots, cleared flags, and frame numbers of -1, which OfFrame and ShowFrameFacts
    // treat as no frame yet.
    frameStart_ = std::make_unique<MachineSnapshot>();
    latestStart_ = std::make_unique<MachineSnapshot>();
    shownStart_ = std::make_unique<MachineSnapshot>();
    latestValid_ = shownValid_ = tracing_ = false;
    latestArmed_ = latestCaptured_ = probeArmed_ = pending_ = false;
    latestFrame_ = shownFrame_ = probeFrame_ = provenanceFrame_ = objectsFrame_ = -1;
    probeLine = -1;
    probeColumn = 0;
    keepProbing->setChecked(false);
    strip->history.Clear();
    strip->update();
    probePoint->setText(kNoProbe);
    probeRegisters->clear();
    probeInstruction->clear();
    provenance->setRowCount(0);
    provenanceRows_.clear();
    // Column 0 keeps each object's name while the rest are emptied; SetCell guarantees the item
    // whose tool tip is cleared next.
    for (int row = 0; row < objects->rowCount(); ++row) {
        for (int column = 1; column < objects->columnCount(); ++column) {
            SetCell(objects, row, column, QString());
            objects->item(row, column)->setToolTip(QString());
        }
    }
    runStatus->clear();
    tracePanel->SetTrace(kNoTrace, -1);
    tracePanel->findStatus->clear();
    marker->hide();
    machineStatus->clear();
    breakpointStatus->clear();
    ShowFrameFacts();
    ShowTitles();
    ShowMachine();
    ShowKept();
}

// With "Keep probing" the probe is armed again at the kept pixel before every frame; a click
// on the picture arms it elsewhere, and that pixel is kept from then on. The frame's start is
// kept for replays.
void TInspector::FrameStarting() {
    marker->hide();
    // A frame resumed mid-frame stays traced only if tracing was already on, which Stopped sets
    // when it shows a mid-frame stop. Otherwise only a frame begun from its start is traced, and
    // only while the window is visible.
    tracing_ = isVisible() && (tracing_ || !form_.debugger.MidFrame());
    if (!tracing_) {
        latestValid_ = false;
        return;
    }
    // The probe is armed when its column is a pixel of the picture, 0 to kPictureWidth / 2 - 1,
    // since each pixel is two picture columns wide.
    const bool armed = Probe.probeColumn >= 0 && Probe.probeColumn < kPictureWidth / 2;
    if (armed && (Probe.probeLine != probeLine || Probe.probeColumn != probeColumn)) {
        // A new point: a kept probe's strip begins again there.
        probeLine = Probe.probeLine;
        probeColumn = Probe.probeColumn;
        if (keepProbing->isChecked()) {
            strip->history.Clear();
            strip->update();
        }
    } else if (!armed && keepProbing->isChecked() && probeLine >= 0) {
        // With Keep probing on and the driver's probe disarmed, the kept point is armed again for
        // this frame.
        Probe.probeLine = probeLine;
        Probe.probeColumn = probeColumn;
    }
    // A frame that goes on from a stop keeps its start and the probe armed at it.
    const bool goesOn = form_.debugger.MidFrame();
    probeArmed_ = (goesOn && probeArmed_) ||
                  (Probe.probeColumn >= 0 && Probe.probeColumn < kPictureWidth / 2);
    // The snapshot is taken only at a true frame start. A resumed frame keeps the start that
    // Stopped copied into frameStart_.
    if (!goesOn) TakeSnapshot(*frameStart_);
}

// The driver disarms the probe when it captures, so an armed probe that is now disarmed fired
// in this frame. While Run runs, the views take the frame only when a tenth of a second has
// passed since they last took one, or when it captured a probe that is not kept.
void TInspector::FrameDone() {
    if (!tracing_ || !isVisible()) return;
    // Tracing ends with the frame; FrameStarting decides afresh for the next one.
    tracing_ = false;
    // Swapping hands the finished frame's start to latestStart_ without a copy, and the old latest
    // buffer becomes the next frame's frameStart_.
    std::swap(frameStart_, latestStart_);
    // The trace is valid only if trace_ was the frame listener for this frame.
    latestValid_ = form_.frameListener == &trace_;
    latestFrame_ = frameCounter - 1;
    // The probe's armed state is taken for this frame and then reset; FrameStarting arms it again
    // for the next.
    latestArmed_ = probeArmed_;
    latestCaptured_ = probeArmed_ && Probe.probeColumn == kProbeDisarmed;
    probeArmed_ = false;
    const bool keeping = keepProbing->isChecked() && probeLine >= 0;
    if (keeping) {
        ProbeSample sample;
        sample.captured = latestCaptured_;
        if (latestCaptured_) {
            // The probed colour is read back from the main picture at row kFrameLines - probeLine,
            // in the pixel's left column, 2 * probeColumn.
            sample.colour =
                form_.xmg->bitmaps[0]->ScanLine(kFrameLines - probeLine)[2 * probeColumn];
            sample.objects = Probe.capturedObjects;
        }
        strip->history.Add(sample);
        // Run until paints the strip with the other views.
        if (!form_.RunningUnpaced()) strip->update();
    }
    // Records a frame the views have not taken, so RunEnded, a step or Run until can show it
    // later.
    pending_ = true;
    const uint64_t now = platform::ReadTimeStampCounter();
    // An unsigned difference of time stamp counts; due once a tenth of ticksPerSecond has passed
    // since ShowLastFrame last ran.
    const bool due = now - shownAt_ >= static_cast<uint64_t>(ticksPerSecond / kShowsPerSecond);
    // When not running, every frame is shown. A captured probe that is not kept is shown at once,
    // before a later frame can replace the latest one.
    if (!form_.Running() || due || (latestArmed_ && !keeping)) ShowLastFrame();
}

void TInspector::RunEnded() {
    // A run's last frame may have been skipped by the pacing in FrameDone, so it is shown here.
    if (pending_ && isVisible()) ShowLastFrame();
}

void TInspector::ShowLastFrame() {
    pending_ = false;
    strip->update();
    // The start is copied into shownStart_ rather than swapped, because the next FrameDone
    // recycles latestStart_'s buffer while replays of the shown rows still need this start. The
    // shown fields are set before the views below read them.
    shownAt_ = platform::ReadTimeStampCounter();
    *shownStart_ = *latestStart_;
    shownValid_ = latestValid_;
    shownFrame_ = latestFrame_;
    tracePanel->SetTrace(shownValid_ ? trace_.Instructions() : kNoTrace, shownFrame_);
    ShowProbe(latestArmed_, latestCaptured_);
    ShowProvenance(latestCaptured_);
    ShowObjects(latestCaptured_);
    ShowFrameFacts();
    ShowTitles();
    ShowMachine();
    ShowKept();
}

namespace {

QString OfFrame(const QString& title, int32_t frame) {
    // Frame -1 gives the bare title; frame 12 gives, for example, Probe: frame 12.
    return frame < 0 ? title : QStringLiteral("%1: frame %2").arg(title).arg(frame);
}

}  // namespace

void TInspector::ShowTitles() {
    // Each panel carries its own frame number, because the probe, writer and object panels keep an
    // earlier frame's content when a frame captured nothing.
    traceGroup->setTitle(OfFrame(QStringLiteral("Frame trace"), shownFrame_));
    probeGroup->setTitle(OfFrame(QStringLiteral("Probe"), probeFrame_));
    details->setTabText(0, OfFrame(QStringLiteral("Who wrote"), provenanceFrame_));
    details->setTabToolTip(0, QStringLiteral("Who wrote what the pixel used"));
    details->setTabText(1, OfFrame(QStringLiteral("Objects"), objectsFrame_));
    details->setTabToolTip(1, QStringLiteral("Objects at the pixel"));
    details->setTabText(
        2, shownFrame_ < 0 ? QStringLiteral("Frame") : QStringLiteral("Frame %1").arg(shownFrame_));
}

// A frame without a probe leaves the panel showing the last one.
void TInspector::ShowProbe(bool armed, bool captured) {
    if (!armed) return;
    // An armed probe records this frame even when the pixel was not reached, and the earlier
    // details are cleared.
    probeFrame_ = shownFrame_;
    QString point = QStringLiteral("Line %1, pixel %2").arg(probeLine).arg(probeColumn);
    if (!captured) point += QStringLiteral(": not reached in this frame");
    probePoint->setText(point);
    probeRegisters->clear();
    probeInstruction->clear();
    // Register and instruction details need the pixel captured and a valid trace of the shown
    // frame.
    if (!captured || !shownValid_) return;
    // The trace row of the instruction that ran before the pixel, or nothing when none did.
    const std::optional<std::size_t> row = ProbedRow(Trace(), probeLine, probeColumn);
    if (!row) {
        probeRegisters->setText(QStringLiteral("No instruction ran before this pixel."));
        return;
    }
    const TracedInstruction& entry = Trace()[*row];
    probeRegisters->setText(QString::fromStdString(
        ShownRegistersText(RegistersAfter(Trace(), *row), labels_, Trace(), *row)));
    const QString label = QString::fromStdString(InstructionLabel(entry, &labels_));
    QString instruction = QStringLiteral("%1  %2").arg(
        QString::fromStdString(TracedAddressText(entry, &labels_)),
        QString::fromStdString(Disassemble(entry.pc, entry.bytes.data(), &labels_, entry.bank)));
    if (!label.isEmpty()) instruction += QStringLiteral("  (%1)").arg(label);
    if (entry.status & StatusWsync) instruction += QStringLiteral(", halted for WSYNC");
    probeInstruction->setText(instruction);
    probeInstruction->setToolTip(instruction);
    // The trace panel moves its selection to that instruction.
    tracePanel->Select(*row);
}

void TInspector::ShowProvenance(bool captured) {
    if (!captured) return;
    provenanceFrame_ = shownFrame_;
    const std::vector<RegisterProvenance> registers = ProbedProvenance();
    // provenanceRows_ runs parallel to the table's rows: for each register, it holds the trace row
    // of its writer when that writer is in this frame's trace, and nullopt otherwise.
    provenance->setRowCount(static_cast<int>(registers.size()));
    provenanceRows_.assign(registers.size(), std::nullopt);
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const RegisterProvenance& reg = registers[i];
        const int row = static_cast<int>(i);
        SetCell(provenance, row, 0, QString::fromLatin1(reg.name));
        SetCell(provenance, row, 1,
                QStringLiteral("%1").arg(reg.value, 2, 16, QLatin1Char('0')).toUpper());
        if (!reg.written) {
            // A register that was never written shows never, with the other cells blank.
            for (int column = 2; column < 6; ++column)
                SetCell(provenance, row, column, column == 2 ? QStringLiteral("never") : QString());
            provenance->item(row, 2)->setToolTip(QString());
            continue;
        }
        SetCell(provenance, row, 3, QString::number(reg.line));
        SetCell(provenance, row, 4, QString::number(reg.cycle));
        SetCell(provenance, row, 5, QString::number(reg.framesAgo));
        // Only writes from this frame, framesAgo 0, can be in the trace. The first row matching
        // PC, line and cycle is taken.
        if (reg.framesAgo == 0 && shownValid_) {
            const std::vector<TracedInstruction>& trace = Trace();
            for (std::size_t t = 0; t < trace.size(); ++t) {
                if (trace[t].pc == reg.pc && trace[t].line == reg.line &&
                    trace[t].cycle == reg.cycle) {
                    provenanceRows_[i] = t;
                    break;
                }
            }
        }
        // The writer's bank: the trace's where it holds the store, else the one shown now.
        const int bank = provenanceRows_[i] ? Trace()[*provenanceRows_[i]].bank : ShownBank(reg.pc);
        // The writer cell shows the address as the program writes it in that bank, with its code
        // label when one exists.
        const std::string* label = labels_.CodeLabel(reg.pc, bank);
        const QString address = Hex4(labels_.Shown(reg.pc, bank));
        const QString writer =
            label ? QStringLiteral("%1 %2").arg(address, QString::fromStdString(*label)) : address;
        SetCell(provenance, row, 2, writer);
        provenance->item(row, 2)->setToolTip(writer);
    }
}

// A double-click on a register's row selects the instruction that wrote it, when that was in
// the frame the trace shows.
void TInspector::SelectProvenanceWriter(int provenanceRow) {
    if (provenanceRow < 0 || static_cast<std::size_t>(provenanceRow) >= provenanceRows_.size())
        return;
    // Trace rows only match when the writers came from the frame the trace shows.
    if (provenanceFrame_ != shownFrame_) {
        tracePanel->findStatus->setText(
            QStringLiteral("The writers are of frame %1; the trace shows frame %2.")
                .arg(provenanceFrame_)
                .arg(shownFrame_));
    } else if (const auto row = provenanceRows_[static_cast<std::size_t>(provenanceRow)]) {
        tracePanel->Select(*row);
    } else {
        tracePanel->findStatus->setText(
            QStringLiteral("That store ran in an earlier frame, which the trace does not hold."));
    }
}

// The objects in the check boxes' order, with the reasons the drawing's own rules give.
void TInspector::ShowObjects(bool captured) {
    if (!captured) return;
    objectsFrame_ = shownFrame_;
    // One explanation per object, in the order the constructor named the rows; column 0 is set
    // again from each explanation.
    const std::array<ObjectExplanation, 6> explained = ExplainProbedPixel();
    const auto yesNo = [](bool yes) { return yes ? QStringLiteral("yes") : QStringLiteral("no"); };
    for (std::size_t row = 0; row < explained.size(); ++row) {
        const int r = static_cast<int>(row);
        SetCell(objects, r, 0, QString::fromLatin1(explained[row].object));
        // SetCell on column 0 runs first, so the item exists for this tool tip.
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
    if (shownFrame_ < 0) {
        frameFacts->setText(QStringLiteral("No frame has run yet."));
        frameFacts->setToolTip(QString());
        return;
    }
    // lastRunStatus is read as a RunStatus for the Status line.
    const auto status = static_cast<RunStatus>(lastRunStatus);
    QStringList facts;
    // Without a valid trace, only the line count and status can be given.
    if (shownValid_) {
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
    frameFacts->setToolTip(frameFacts->text());
}

bool TInspector::MachineAfter(std::size_t row, MachineSnapshot& into) {
    // No replay happens without a valid trace of the shown frame, or for a row past its end.
    if (!shownValid_ || row >= Trace().size()) return false;
    // The live machine is saved, the shown frame is replayed from its start up to `row`, and the
    // result is copied into `into`. The saved machine is restored whether or not the row was
    // reached, so selecting a row leaves the live machine as it was.
    auto now = std::make_unique<MachineSnapshot>();
    TakeSnapshot(*now);
    const bool reached = ReplayTo(*shownStart_, row, replayRows_.data());
    if (reached) TakeSnapshot(into);
    RestoreSnapshot(*now);
    return reached;
}

// The selected instruction: the machine right after it, and the beam's place on the picture.
void TInspector::ShowRow(std::size_t row) {
    auto after = std::make_unique<MachineSnapshot>();
    // A row that cannot be replayed leaves the state panel and the marker unchanged.
    if (!MachineAfter(row, *after)) return;
    const TracedInstruction& entry = Trace()[row];
    QString where = QStringLiteral("Line %1, cycle %2, ").arg(entry.line).arg(entry.cycle);
    where += entry.pixel >= 0 ? QStringLiteral("pixel %1").arg(entry.pixel)
                              : QStringLiteral("horizontal blank");
    // The registers come from the replayed snapshot, with PC shown as in ShownRegistersText. A
    // source line is added when the labels hold one for that address and bank.
    QString state = QStringLiteral("%1\n%2").arg(
        QString::fromStdString(ShownRegistersText(after->cpu, labels_, Trace(), row)), where);
    if (const SourceLine* source = labels_.Source(entry.pc, entry.bank))
        state += QStringLiteral("\n") + QString::fromStdString(SourceText(*source));
    tracePanel->stateRegisters->setText(state);
    QStringList lines;
    // Page zero comes from the replayed machine's address space, not the live one.
    for (const std::string& line : DumpPageZero(after->space.data()))
        lines << QString::fromStdString(line);
    tracePanel->stateDump->setPlainText(lines.join(QLatin1Char('\n')));
    // The marker goes to the instruction's line and pixel on the main picture.
    marker->MarkAt(entry.line, entry.pixel);
}

// The frames run without pacing and without the views taking each; when the condition holds
// after an instruction, the machine stops right there, in the middle of its frame, and the
// views take the frame so far with that instruction selected.
bool TInspector::RunUntil(const RunCondition& condition) {
    // Kept to report how many frames ran when the condition never held.
    const int32_t firstFrame = frameCounter;
    runStatus->setText(QStringLiteral("Running..."));
    const bool held = form_.RunUntilCondition(ConditionTerms{condition});
    // The views may not have taken the last frame while running unpaced.
    if (pending_) ShowLastFrame();
    if (!held) {
        runStatus->setText(QStringLiteral("Stopped after %1 frames; the condition did not hold.")
                               .arg(frameCounter - firstFrame));
        return false;
    }
    // The last traced row is selected.
    if (!Trace().empty()) tracePanel->Select(Trace().size() - 1);
    ShowStopText();
    return true;
}

void TInspector::RunUntilClicked() {
    RunUntilDialog dialog(this);
    // Points at the dialog only while it is open, and goes back to null before the dialog goes out
    // of scope.
    runUntilDialog = &dialog;
    const int result = platform::ShowModal(dialog);
    runUntilDialog = nullptr;
    if (result != QDialog::Accepted) return;
    // The combo index is cast straight to the kind, which relies on the dialog's item order.
    const auto kind = static_cast<RunCondition::Kind>(dialog.kind->currentIndex());
    // Symbols are offered only when a label file was read.
    const ParsedRunCondition parsed =
        ParseRunCondition(kind, dialog.target->text().toStdString(),
                          dialog.value->text().toStdString(), haveLabels_ ? &symbols_ : nullptr);
    if (!parsed.condition) {
        runStatus->setText(QString::fromStdString(parsed.error));
        return;
    }
    RunUntil(*parsed.condition);
}

// ---- The live debugger ----

// Stopped mid-frame, the frame so far is the frame shown, its start the one the debugger kept;
// taken back to a frame's end, that frame is.
void TInspector::Stopped() {
    if (!isVisible()) return;
    const Debugger& debugger = form_.debugger;
    const bool midFrame = debugger.MidFrame();
    // CurrentKept is negative when no kept frame is current, and then no start is copied.
    const std::ptrdiff_t kept = debugger.CurrentKept();
    const MachineSnapshot* start =
        kept >= 0 ? debugger.KeptFrame(static_cast<std::size_t>(kept)) : nullptr;
    if (start) {
        *latestStart_ = *start;
        // Mid-frame, frameStart_ also gets the start, because FrameStarting skips its snapshot for
        // the resumed frame and FrameDone then hands frameStart_ on as that frame's start.
        if (midFrame) *frameStart_ = *start;
    }
    // Mid-frame, tracing stays on so the resumed frame goes on being traced. At a frame's end it
    // is off until the next start.
    tracing_ = midFrame;
    latestValid_ = start && form_.frameListener == &trace_;
    latestFrame_ = form_.ShownFrameNumber();
    // The probe counts only for a frame stopped in the middle, and it counts as captured if the
    // driver has disarmed it since.
    latestArmed_ = midFrame && probeArmed_;
    latestCaptured_ = latestArmed_ && Probe.probeColumn == kProbeDisarmed;
    ShowLastFrame();
    if (midFrame && !Trace().empty()) tracePanel->Select(Trace().size() - 1);
    ShowStopText();
}

void TInspector::ShowStopText() {
    const DebugStop& stop = form_.debugger.LastStop();
    // Between frames there is no line or cycle to report, only the frame number.
    if (!form_.debugger.MidFrame()) {
        runStatus->setText(
            QStringLiteral("Between frames, after frame %1.").arg(form_.ShownFrameNumber()));
        return;
    }
    QString text = QStringLiteral("Stopped in frame %1 at line %2, cycle %3")
                       .arg(form_.ShownFrameNumber())
                       .arg(stop.last.line)
                       .arg(stop.last.cycle);
    // A breakpoint stop whose index names a listed breakpoint shows that breakpoint's text. Any
    // other breakpoint stop says that the condition held.
    if (stop.reason == StopReason::Breakpoint && stop.breakpoint >= 0 &&
        static_cast<std::size_t>(stop.breakpoint) < form_.debugger.Breakpoints().size()) {
        text +=
            QStringLiteral(": breakpoint %1")
                .arg(QString::fromStdString(
                    form_.debugger.Breakpoints()[static_cast<std::size_t>(stop.breakpoint)].text));
    } else if (stop.reason == StopReason::Breakpoint) {
        text += QStringLiteral(": the condition held");
    }
    runStatus->setText(text + QLatin1Char('.'));
}

void TInspector::Step(Move by) {
    // Ignored without a cartridge or while a run is going.
    if (form_.cartridgeFileName.isEmpty() || form_.Running()) return;
    // `by` is a pointer to a Debugger member that takes the picture's row pointers; the lambda
    // calls it on the main window's debugger with the rows it is given.
    form_.StepMachine([this, by](uint8_t* const* rows) { return (form_.debugger.*by)(rows); });
    if (pending_) ShowLastFrame();
    ShowStopText();
}

void TInspector::Back(const std::function<DebugStop(uint8_t* const*)>& go) {
    // Ignored without a cartridge or while running, as Step is.
    if (form_.cartridgeFileName.isEmpty() || form_.Running()) return;
    // MoveInTime returns false when there is no kept frame to move to, and the status line says
    // so.
    if (!form_.MoveInTime(go)) runStatus->setText(QStringLiteral("No kept frame to go back to."));
}

void TInspector::Back(Move by) {
    Back([this, by](uint8_t* const* rows) { return (form_.debugger.*by)(rows); });
}

void TInspector::StepInstructionClicked() { Step(&Debugger::StepInstruction); }
void TInspector::StepLineClicked() { Step(&Debugger::StepLine); }
void TInspector::StepFrameClicked() { Step(&Debugger::StepFrame); }
void TInspector::BackInstructionClicked() { Back(&Debugger::StepBackInstruction); }
void TInspector::BackLineClicked() { Back(&Debugger::StepBackLine); }
void TInspector::BackFrameClicked() { Back(&Debugger::StepBackFrame); }

void TInspector::KeptSliderMoved(int frame) {
    // Negative values and the frame already current do nothing. ShowKept's own setValue never gets
    // here, because it blocks the slider's signals.
    if (frame < 0 || frame == form_.debugger.CurrentKept()) return;
    const auto k = static_cast<std::size_t>(frame);
    // The slider's value is the kept frame's index, passed to ShowKeptFrame along the same Back
    // path as the back buttons.
    Back([this, k](uint8_t* const* rows) { return form_.debugger.ShowKeptFrame(k, rows); });
}

// The slider stands at the frame the machine is in.
void TInspector::ShowKept() {
    const Debugger& debugger = form_.debugger;
    // Blocking signals keeps setRange and setValue from firing KeptSliderMoved and moving the
    // machine.
    const QSignalBlocker quiet(keptSlider);
    const int count = static_cast<int>(debugger.KeptCount());
    // With nothing kept, the range is 0 to 0 and the slider disabled; a negative CurrentKept shows
    // as 0.
    keptSlider->setRange(0, std::max(count - 1, 0));
    keptSlider->setValue(static_cast<int>(std::max<std::ptrdiff_t>(debugger.CurrentKept(), 0)));
    keptSlider->setEnabled(count > 0);
    keptLabel->setText(QStringLiteral("%1 kept").arg(count));
}

void TInspector::ShowMachine() {
    // The order A, X, Y, S, P, PC must match the edits, which are labelled from kRegisterNames
    // with PC last.
    const std::array<unsigned, 6> values{Cpu.A, Cpu.X, Cpu.Y, Cpu.S, Cpu.P, Cpu.PC};
    for (std::size_t r = 0; r < registerEdits.size(); ++r) {
        // An edit that has focus is skipped, so text being typed is not overwritten.
        if (registerEdits[r]->hasFocus()) continue;
        registerEdits[r]->setText(
            QStringLiteral("%1").arg(values[r], r == 5 ? 4 : 2, 16, QLatin1Char('0')).toUpper());
    }
    // Box `bit` shows bit 7 - bit of P, the mapping MakeMachineTab uses.
    for (std::size_t bit = 0; bit < flagBoxes.size(); ++bit)
        flagBoxes[bit]->setChecked((Cpu.P >> (7 - bit)) & 1);
}

// Edits need a cartridge and a stopped machine; the reason for a refusal goes to the machine tab's
// status line.
bool TInspector::CanEdit() {
    if (form_.cartridgeFileName.isEmpty()) {
        machineStatus->setText(QStringLiteral("Load a cartridge first."));
        return false;
    }
    if (form_.Running()) {
        machineStatus->setText(QStringLiteral("Stop the run first."));
        return false;
    }
    return true;
}

// An edit takes the kept frames after this point away (a new timeline), and the main window
// says "edited" until the next load.
void TInspector::Edited(const QString& what) {
    // The main window's title and memory dump are refreshed, then this tab's fields and the
    // kept-frame slider.
    form_.ShowTitle();
    form_.DumpMemory(AddressSpace);
    machineStatus->setText(QStringLiteral("Edited: %1.").arg(what));
    ShowMachine();
    ShowKept();
}

// which is 5 for PC, and 0 to 4 for the byte registers in kRegisterNames' order. Bad text leaves
// the machine untouched and says why.
bool TInspector::EditRegister(std::size_t which, const QString& text) {
    if (which >= registerEdits.size() || !CanEdit()) return false;
    const SymbolTable* symbols = haveLabels_ ? &symbols_ : nullptr;
    const QString name =
        which == 5 ? QStringLiteral("PC") : QString(QLatin1Char(kRegisterNames[which]));
    // PC accepts an address or a label. The live PC's bits outside kAddressMask are kept, and the
    // parsed address is ORed into the rest.
    if (which == 5) {
        const std::optional<uint16_t> pc = ParseCodeAddress(text.toStdString(), symbols);
        if (!pc) {
            machineStatus->setText(QStringLiteral("PC: not an address or label: %1").arg(text));
            return false;
        }
        // The program's own top bits stay, as its jumps left them.
        form_.debugger.SetPc(static_cast<uint16_t>((Cpu.PC & ~kAddressMask) | *pc));
    } else {
        const std::optional<uint8_t> value = ParseByte(text.toStdString());
        if (!value) {
            machineStatus->setText(QStringLiteral("%1: not a byte: %2").arg(name, text));
            return false;
        }
        form_.debugger.SetCpuRegister(kRegisterNames[which], *value);
    }
    Edited(QStringLiteral("%1 = %2").arg(name, text));
    return true;
}

bool TInspector::EditFlag(std::size_t bit, bool on) {
    if (bit > 7 || !CanEdit()) {
        // On refusal the boxes are redrawn from the CPU, which undoes the click.
        ShowMachine();
        return false;
    }
    // bit counts from bit 0 of P, so the flag's letter comes from CZIDB-VN indexed the same way.
    form_.debugger.SetFlag(static_cast<uint8_t>(1u << bit), on);
    Edited(QStringLiteral("flag %1 %2")
               .arg(QLatin1Char("CZIDB-VN"[bit]))
               .arg(on ? QStringLiteral("set") : QStringLiteral("clear")));
    return true;
}

bool TInspector::EditRam(const QString& address, const QString& value) {
    if (!CanEdit()) return false;
    const std::optional<uint16_t> at =
        ParseCodeAddress(address.toStdString(), haveLabels_ ? &symbols_ : nullptr);
    const std::optional<uint8_t> byte = ParseByte(value.toStdString());
    // A bad address, a bad byte and a write that SetRam refuses all give the same message.
    if (!at || !byte || !form_.debugger.SetRam(*at, *byte)) {
        machineStatus->setText(
            QStringLiteral("RAM is 80-FF, with a byte: %1 = %2").arg(address, value));
        return false;
    }
    Edited(QStringLiteral("RAM %1 = %2").arg(address, value));
    return true;
}

// A register by its name (RESP0, TIM64T) or by its address.
bool TInspector::EditChipRegister(const QString& name, const QString& value) {
    if (!CanEdit()) return false;
    std::optional<unsigned> address;
    if (const std::optional<std::string> known = StoreRegisterByName(name.toStdString())) {
        // A known name becomes the lowest address from 0 to 0x29F whose store name matches it.
        for (unsigned a = 0; a <= 0x29F && !address; ++a) {
            const char* reg = StoreRegisterName(a);
            if (reg && *known == reg) address = a;
        }
    } else if (const std::optional<uint16_t> number =
                   ParseCodeAddress(name.toStdString(), nullptr)) {
        // Otherwise the text is read as a number, with no labels offered.
        address = *number;
    }
    const std::optional<uint8_t> byte = ParseByte(value.toStdString());
    if (!address || !byte || !form_.debugger.WriteChipRegister(*address, *byte)) {
        machineStatus->setText(
            QStringLiteral("Not a TIA or RIOT write register (WSYNC and RSYNC excepted), with a "
                           "byte: %1 = %2")
                .arg(name, value));
        return false;
    }
    Edited(QStringLiteral("%1 = %2").arg(name.toUpper(), value));
    return true;
}

bool TInspector::AddBreakpoint(const QString& text) {
    // The trimmed text goes to the debugger. On failure, the field keeps its text and the error
    // shows below it.
    std::string error;
    const std::optional<std::size_t> added = form_.debugger.AddBreakpoint(
        text.trimmed().toStdString(), haveLabels_ ? &symbols_ : nullptr, error);
    if (!added) {
        breakpointStatus->setText(QString::fromStdString(error));
        return false;
    }
    // The item is checked before it joins the list, so no itemChanged reaches the enable handler
    // for it. Its row then serves as the remove and enable handlers' index for this breakpoint.
    auto* item = new QListWidgetItem(text.trimmed());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    breakpointList->addItem(item);
    breakpointStatus->clear();
    breakpointText->clear();
    return true;
}

void TInspector::SaveGeometry() const {
    platform::Settings().setValue(kGeometryKey, saveGeometry());
}

// While open, every frame runs traced.
void TInspector::showEvent(QShowEvent* event) {
    // The trace stays the frame listener as long as the window is shown; hideEvent and the
    // destructor give it up.
    form_.frameListener = &trace_;
    QWidget::showEvent(event);
}

void TInspector::closeEvent(QCloseEvent* event) {
    // Saved on close, so the next PlaceOnScreen restores this place.
    SaveGeometry();
    event->accept();
}

void TInspector::hideEvent(QHideEvent* event) {
    marker->hide();
    // The listener is cleared only if it is still this window's trace, so any other listener stays
    // in place.
    if (form_.frameListener == &trace_) form_.frameListener = nullptr;
    QWidget::hideEvent(event);
}

// Esc stops a run from here as it does from the main window.
void TInspector::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // The key is consumed here rather than passed on to QWidget.
        stopRequested = true;
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vexmor
