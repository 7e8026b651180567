#include "ui/mainwindow.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>

#include "analysis/dump.h"
#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "core/machine/machine.h"
#include "frontend/keyboard.h"
#include "frontend/messages.h"
#include "frontend/palette.h"
#include "frontend/probe_view.h"
#include "frontend/program_words.h"
#include "ui/about2.h"
#include "ui/inspector.h"

namespace vexmor {

bool stopRequested = false;
int32_t frameCounter = 0;
int32_t lastRunStatus = 0;
FrameTimerCounts FrameTimer;
double ticksPerSecond = 0;
double frameRate = 0;
uint32_t ticksPerFrame = 0;
platform::Rect displayRect{0, 0, 320, 300};
bool magnifierActive = false;
int32_t mouseX = 0;
int32_t mouseY = 0;

void PowerOnFrontEnd() {
    stopRequested = false;
    frameCounter = 0;
    lastRunStatus = 0;
    FrameTimer = {};
    ticksPerSecond = 0;
    frameRate = 0;
    ticksPerFrame = 0;
    displayRect = {0, 0, 320, 300};
    magnifierActive = false;
    mouseX = 0;
    mouseY = 0;
}

QString WindowTitle(const QString& cartridgeFileName, BankScheme scheme) {
    const QString name = QStringLiteral("Vexmor Game Analyzer");
    if (cartridgeFileName.isEmpty()) return name;
    QString title = QStringLiteral("%1 - %2").arg(name, QFileInfo(cartridgeFileName).fileName());
    // A bank-switched image is named with the scheme it runs under.
    if (scheme != BankScheme::TwoK && scheme != BankScheme::FourK)
        title += QStringLiteral(" (%1)").arg(QString::fromLatin1(BankSchemeName(scheme)));
    return title;
}

QString FindExamplesFolder(const QString& programFolder) {
    // Installed: PREFIX/bin beside PREFIX/share/vexmor/examples. Built: ui/ beside examples/.
    for (const char* relative : {"../share/vexmor/examples", "../examples"}) {
        const QFileInfo folder(QDir(programFolder).filePath(QString::fromLatin1(relative)));
        if (folder.isDir()) return folder.canonicalFilePath();
    }
    return {};
}

AnalyzerArguments ParseAnalyzerArguments(const QStringList& arguments) {
    AnalyzerArguments parsed;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            parsed.help = true;
        } else if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            parsed.error = QStringLiteral("unknown option %1").arg(argument);
        } else if (!parsed.cartridge.isEmpty()) {
            parsed.error = QStringLiteral("more than one cartridge");
        } else {
            parsed.cartridge = argument;
        }
        if (!parsed.error.isEmpty()) break;
    }
    return parsed;
}

QString AnalyzerUsage() {
    return QStringLiteral(
        "usage: vexmor-analyzer [CARTRIDGE]\n"
        "Opens the Vexmor Game Analyzer window, with CARTRIDGE (an image of 2 to 512 KB)\n"
        "loaded as File, Load loads it.\n");
}

namespace {

constexpr int kClientWidth = 541;
constexpr int kClientHeight = 380;

// A control at its place in the client area: left, top, width, height.
template <typename Control, typename... Args>
Control* Place(QWidget* client, int left, int top, int width, int height, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., client);
    control->setGeometry(left, top, width, height);
    return control;
}

QCheckBox* ObjectBox(QWidget* client, int left, int top, int width, const char* caption) {
    auto* box = Place<QCheckBox>(client, left, top, width, 17, QString::fromLatin1(caption));
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

bool MovesFocusWithinWindow(const QEvent* event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// The focus leaves for `to` because the user clicked there.
bool ClickedInto(const QEvent* event, const QWidget* to) {
    return static_cast<const QFocusEvent*>(event)->reason() == Qt::MouseFocusReason &&
           QApplication::focusWidget() == to;
}

// The settings that outlive a run: the cartridges opened last.
const QString kRecentKey = QStringLiteral("recentCartridges");
const QString kPaletteKey = QStringLiteral("view/palette");
const QString kPaletteFileKey = QStringLiteral("view/paletteFile");
const QString kPaletteFromFile = QStringLiteral("file");

// Ticks the menu's action whose data is `name`, and no other.
void Check(QMenu* menu, const QString& name) {
    for (QAction* action : menu->actions()) action->setChecked(action->data().toString() == name);
}

// The first local file among dragged data, or an empty string.
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

// A menu item's place as the user reads it: "File, Reload".
QString MenuPath(const QMenu* menu, const QAction* action) {
    QString path = menu->title() + QStringLiteral(", ") + action->text();
    path.remove(QLatin1Char('&'));
    if (path.endsWith(QLatin1String("..."))) path.chop(3);
    return path;
}

// What the keyboard does for the emulated console, before the menus' shortcuts.
const QList<QPair<QString, QString>> ConsoleKeys = {
    {QStringLiteral("Arrows"), QStringLiteral("Joystick")},
    {QStringLiteral("Ctrl"), QStringLiteral("Fire button")},
    {QStringLiteral("F1"), QStringLiteral("Game Reset")},
    {QStringLiteral("F2"), QStringLiteral("Game Select")},
    {QStringLiteral("F3"), QStringLiteral("Colour / black-and-white")},
    {QStringLiteral("W A S D"), QStringLiteral("Right joystick (up, left, down, right)")},
    {QStringLiteral("Shift"), QStringLiteral("Right joystick's fire button")},
    {QStringLiteral("F4"), QStringLiteral("Left difficulty A / B (Machine menu shows it)")},
    {QStringLiteral("F5"), QStringLiteral("Right difficulty A / B (Machine menu shows it)")},
    {QStringLiteral("Esc"), QStringLiteral("Stop a run")},
    {QStringLiteral("F6 / F7 / F8"),
     QStringLiteral("In the Inspector: step an instruction / a line / a frame")},
    {QStringLiteral("Shift+F6 / F7 / F8"),
     QStringLiteral("In the Inspector: step back an instruction / a line / a frame")},
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Vexmor Game Analyzer"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(platform::FormFont());

    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setMouseTracking(true);
    setCentralWidget(client);

    xmg = Place<TXImage3>(client, 8, 8, 105, 105);
    xmg->setCursor(Qt::CrossCursor);
    Image1 = Place<platform::Image>(client, 352, 8, 80, 80);
    Bevel3 = Place<platform::Bevel>(client, 440, 8, 89, 81);
    Button1 = Place<QPushButton>(client, 448, 16, 75, 25, QStringLiteral("&Run"));
    Button1->setFocusPolicy(Qt::ClickFocus);
    Button3 = Place<QPushButton>(client, 448, 56, 75, 25, QStringLiteral("&Step"));
    Button3->setFocusPolicy(Qt::ClickFocus);
    Memo1 = Place<QPlainTextEdit>(client, 352, 96, 177, 161);
    Memo1->setFont(platform::MemoFont());
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Bevel1 = Place<platform::Bevel>(client, 352, 264, 177, 105);
    CheckBox1 = ObjectBox(client, 360, 272, 73, "Playfield");
    CheckBox2 = ObjectBox(client, 360, 296, 73, "Ball");
    CheckBox3 = ObjectBox(client, 360, 320, 73, "Player 0");
    CheckBox4 = ObjectBox(client, 456, 272, 65, "Missile 0");
    CheckBox5 = ObjectBox(client, 456, 296, 65, "Player 1");
    CheckBox6 = ObjectBox(client, 456, 320, 65, "Missile 1");
    Label4 = new platform::Label(client, {360, 344, 114, 13},
                                 QStringLiteral("Cursor Position: X 0, Y 0"));
    Bevel2 = Place<platform::Bevel>(client, 8, 320, 297, 49);
    ScrollBar1 = Place<QScrollBar>(client, 16, 328, 177, 17, Qt::Horizontal);
    ScrollBar1->setRange(5, 150);
    ScrollBar1->setValue(60);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(5);
    ScrollBar1->setFocusPolicy(Qt::NoFocus);
    Label3 = new platform::Label(client, {56, 352, 96, 13}, QStringLiteral("Frame Rate: 60 FPS"));
    Edit2 = Place<QLineEdit>(client, 216, 328, 73, 21, QStringLiteral("0"));
    Edit2->setReadOnly(true);
    Edit2->setFocusPolicy(Qt::ClickFocus);
    Label2 = new platform::Label(client, {216, 352, 69, 13}, QStringLiteral("Frame Counter"));
    // The bevels lie beneath the controls they frame.
    for (QWidget* bevel : {static_cast<QWidget*>(Bevel1), static_cast<QWidget*>(Bevel2),
                           static_cast<QWidget*>(Bevel3)})
        bevel->lower();

    // The check boxes show what the probe captured; a click on one changes nothing.
    for (QCheckBox* box : ObjectBoxes())
        connect(box, &QCheckBox::clicked, box, [box](bool checked) { box->setChecked(!checked); });

    MainMenu1 = new QMenuBar(this);
    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    Load1 = File1->addAction(QStringLiteral("&Load"));
    Reload1 = File1->addAction(QStringLiteral("&Reload"));
    Reload1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Reload1->setEnabled(false);
    Examples1 = File1->addMenu(QStringLiteral("&Examples"));
    File1->addSeparator();
    for (QAction*& recent : RecentFiles) {
        recent = File1->addAction(QString());
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this,
                [this, recent] { LoadCartridge(recent->data().toString()); });
    }
    File1->addSeparator();
    Exit1 = File1->addAction(QStringLiteral("E&xit"));
    Machine1 = MainMenu1->addMenu(QStringLiteral("&Machine"));
    Undocumented1 = Machine1->addMenu(QStringLiteral("&Undocumented opcodes"));
    BankScheme1 = Machine1->addMenu(QStringLiteral("&Bank scheme"));
    BankScheme1->setToolTipsVisible(true);
    for (QMenu* menu : {Undocumented1, BankScheme1}) {
        auto* group = new QActionGroup(menu);
        connect(menu, &QMenu::triggered, this,
                menu == Undocumented1 ? &TForm1::Undocumented1Click : &TForm1::BankScheme1Click);
        QStringList names{"stop", "run"};
        if (menu == BankScheme1) {
            names.clear();
            for (unsigned s = 0; s < kBankSchemeCount; ++s)
                names.append(QString::fromLatin1(BankSchemeName(static_cast<BankScheme>(s))));
        }
        for (const QString& name : names) {
            QAction* action = group->addAction(name);
            action->setData(name);
            action->setCheckable(true);
            menu->addAction(action);
        }
    }
    Machine1->addSeparator();
    LeftDifficulty1 = Machine1->addAction(QStringLiteral("&Left difficulty A (F4)"));
    RightDifficulty1 = Machine1->addAction(QStringLiteral("&Right difficulty A (F5)"));
    for (QAction* action : {LeftDifficulty1, RightDifficulty1}) {
        action->setCheckable(true);
        // The switch as the key toggles it: set is A.
        const uint8_t bit = action == LeftDifficulty1 ? 0x40 : 0x80;
        connect(action, &QAction::triggered, this, [bit](bool checked) {
            Controllers.consoleSwitches = static_cast<uint8_t>(
                checked ? Controllers.consoleSwitches | bit : Controllers.consoleSwitches & ~bit);
        });
    }
    View1 = MainMenu1->addMenu(QStringLiteral("&View"));
    Inspector1 = View1->addAction(QStringLiteral("&Inspector"));
    Inspector1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    Palette1 = View1->addMenu(QStringLiteral("&Palette"));
    {
        auto* group = new QActionGroup(Palette1);
        const std::pair<QString, QString> choices[] = {
            {QStringLiteral("Analyzer"), QLatin1String(kAnalyzerPalette)},
            {QStringLiteral("Console NTSC"), QLatin1String(kConsolePalette)},
            {QStringLiteral("From file..."), kPaletteFromFile},
        };
        for (const auto& [text, name] : choices) {
            QAction* action = group->addAction(text);
            action->setData(name);
            action->setCheckable(true);
            Palette1->addAction(action);
        }
        connect(Palette1, &QMenu::triggered, this, &TForm1::Palette1Click);
    }
    Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    Keys1 = Help1->addAction(QStringLiteral("&Keys..."));
    About1 = Help1->addAction(QStringLiteral(".&About..."));
    setMenuBar(MainMenu1);

    OpenDialog1 = new platform::OpenDialog(this);
    OpenDialog1->Filter = QStringLiteral(
        "Cartridges (*.bin *.a26 *.rom)|*.bin;*.a26;*.rom|"
        "All files (*)|*");

    recentCartridges =
        platform::Settings().value(kRecentKey).toStringList().mid(0, kRecentCartridges);
    ShowRecentCartridges();
    ListExamples(FindExamplesFolder(QCoreApplication::applicationDirPath()));
    setAcceptDrops(true);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Edit2->setFocus();

    connect(xmg, &platform::Image::MouseDown, this, &TForm1::xmgMouseDown);
    connect(xmg, &platform::Image::MouseMove, this, &TForm1::xmgMouseMove);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
    connect(File1, &QMenu::aboutToShow, this, &TForm1::File1Click);
    connect(Load1, &QAction::triggered, this, &TForm1::Load1Click);
    connect(Reload1, &QAction::triggered, this, &TForm1::Reload1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(Keys1, &QAction::triggered, this, &TForm1::Keys1Click);
    connect(Machine1, &QMenu::aboutToShow, this, &TForm1::Machine1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(Inspector1, &QAction::triggered, this, &TForm1::Inspector1Click);
    qApp->installEventFilter(this);

    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    debugger.KeepFrames(true);
    RestoreMachineChoices();
    FormCreate();
    RestorePalette();
}

void TForm1::FillPalette(const PaletteEntries& colours) {
    for (std::size_t entry = 0; entry < colours.size(); ++entry) {
        xmg->paletteData[4 * entry + 0] = static_cast<uint8_t>(colours[entry] >> 16);
        xmg->paletteData[4 * entry + 1] = static_cast<uint8_t>(colours[entry] >> 8);
        xmg->paletteData[4 * entry + 2] = static_cast<uint8_t>(colours[entry]);
        xmg->paletteData[4 * entry + 3] = 0;
    }
}

// Both bitmaps take the colours of paletteData; the picture shows them at once.
void TForm1::ShowPalette() {
    xmg->AssignPalette(0);
    xmg->AssignPalette(1);
    xmg->GetCanvas().StretchDraw(displayRect, *xmg->bitmaps[0]);
}

// The palette chosen in the last session; a palette file that is gone leaves the analyzer's.
void TForm1::RestorePalette() {
    const QSettings settings = platform::Settings();
    QString choice = settings.value(kPaletteKey).toString();
    if (choice == QLatin1String(kConsolePalette)) {
        FillPalette(EntriesOf(ConsoleNtscPalette));
    } else if (choice == kPaletteFromFile) {
        const QString file = settings.value(kPaletteFileKey).toString();
        PaletteEntries colours{};
        std::string reason;
        if (ChoosePalette(QFile::encodeName(file).toStdString(), colours, reason)) {
            FillPalette(colours);
            xmg->paletteFileName = file;
        } else {
            choice = QLatin1String(kAnalyzerPalette);
        }
    } else {
        choice = QLatin1String(kAnalyzerPalette);
    }
    Check(Palette1, choice);
    ShowPalette();
}

void TForm1::Palette1Click(QAction* choice) {
    const QString name = choice->data().toString();
    if (name == kPaletteFromFile) {
        // The picture control's own loader: its dialog, and the file's first 1024 bytes.
        const QString before = xmg->paletteFileName;
        xmg->paletteFileName.clear();
        xmg->LoadPalette();
        if (xmg->paletteFileName.isEmpty()) {  // no file chosen: the palette stays
            xmg->paletteFileName = before;
            Check(Palette1, platform::Settings()
                                .value(kPaletteKey, QLatin1String(kAnalyzerPalette))
                                .toString());
            return;
        }
        platform::Settings().setValue(kPaletteFileKey, xmg->paletteFileName);
    } else {
        FillPalette(
            EntriesOf(name == QLatin1String(kConsolePalette) ? ConsoleNtscPalette : NtscPalette));
    }
    platform::Settings().setValue(kPaletteKey, name);
    ShowPalette();
}

// The Inspector goes first, while the window it listens to is whole.
TForm1::~TForm1() { delete Inspector; }

std::array<QCheckBox*, 6> TForm1::ObjectBoxes() const {
    return {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6};
}

void TForm1::FormCreate() {
    KeyPreview = true;
    platform::ForceCurrentDirectory = true;
    xmg->resize(320, 300);
    displayRect = {0, 0, 320, 300};
    for (int i : {0, 1}) {
        xmg->bitmaps[static_cast<std::size_t>(i)]->SetHeight(300);
        xmg->bitmaps[static_cast<std::size_t>(i)]->SetWidth(320);
    }
    // Each colour byte indexes the palette directly: its bit 0 selects nothing.
    FillPalette(EntriesOf(NtscPalette));
    xmg->AssignPalette(0);
    xmg->ResizeBmp(0, 320, 300);
    xmg->AssignPalette(1);
    xmg->ResizeBmp(1, 320, 300);
    xmg->GetCanvas().Draw(0, 0, *xmg->bitmaps[0]);
    platform::ProcessMessages();
    ticksPerSecond = CalibrateTicksPerSecond(FrameTimer, platform::ReadSecondsClock,
                                             platform::ReadTimeStampCounter);
    Button1->setEnabled(false);
    Button3->setEnabled(false);
    xmg->GetCanvas().Draw(0, 0, *xmg->bitmaps[0]);
    DumpPageZero();
    platform::ProcessMessages();
    frameRate = ScrollBar1->value();
    ticksPerFrame = TicksPerFrame(ticksPerSecond, frameRate);
}

void TForm1::Button1Click() { RunLoop(true, nullptr); }

void TForm1::RunUnpaced(const std::function<bool()>& done) { RunLoop(false, done); }

bool TForm1::RunUntilCondition(const ConditionTerms& terms) {
    RunLoop(false, nullptr, &terms);
    return debugger.LastStop().reason == StopReason::Breakpoint;
}

void TForm1::ResetIfFresh() {
    if (frameCounter == 0 && debugger.KeptCount() == 0 && !debugger.MidFrame())
        ResetMachine(AddressSpace);
}

// A frame that stops in the middle (a breakpoint, or the condition of Run until) ends the run
// there; one whose last instruction met the condition ends it after the frame.
void TForm1::RunLoop(bool paced, const std::function<bool()>& done, const ConditionTerms* until) {
    ResetIfFresh();
    stopRequested = false;
    Probe.probeColumn = kProbeDisarmed;
    Button3->setEnabled(true);
    const bool wasRunning = std::exchange(running_, true);
    const bool wasUnpaced = std::exchange(unpaced_, !paced);
    // Unpaced, the picture is painted a tenth of a second apart.
    const auto paintEvery = static_cast<uint64_t>(ticksPerSecond / 10);
    uint64_t paintedAt = paced ? 0 : platform::ReadTimeStampCounter();
    while (!stopRequested) {
        FrameTimer.start = platform::ReadTimeStampCounter();
        Probe.capturedObjects = kNothingCaptured;
        const DebugStop stop = Advance([this, until](uint8_t* const* rows) {
            return until ? debugger.RunUntil(*until, 1, rows) : debugger.Run(1, rows);
        });
        if (stop.midFrame) {
            ShowStop();
            break;
        }
        const bool paint = paced || stopRequested || FrameTimer.start - paintedAt >= paintEvery;
        if (paint) paintedAt = FrameTimer.start;
        ShowFrame(paint);
        if (done && done()) stopRequested = true;
        platform::ProcessMessages();
        if (paced)
            WaitForFrameSlot(FrameTimer, ticksPerFrame, ticksPerSecond,
                             platform::ReadTimeStampCounter, platform::Sleep);
    }
    if (!painted_) PaintFrame();
    running_ = wasRunning;
    unpaced_ = wasUnpaced;
    emit RunEnded();
}

void TForm1::Button3Click() {
    StepMachine([this](uint8_t* const* rows) { return debugger.Run(1, rows); });
}

void TForm1::StepMachine(const std::function<DebugStop(uint8_t* const*)>& go) {
    stopRequested = true;
    ResetIfFresh();
    if (Advance(go).midFrame)
        ShowStop();
    else
        ShowFrame();
    platform::ProcessMessages();
}

// Going forward over the kept frames, each frame gets the input it saw, so that the same frames
// follow, until a key gives it other input (a new timeline). A bad opcode stops the frame with
// PC still on it, so running on would stop every following frame at once with the same
// message; the run ends here as a Step does.
DebugStop TForm1::Advance(const std::function<DebugStop(uint8_t* const*)>& go) {
    if (replaying_ && !debugger.MidFrame()) replaying_ = debugger.UseKeptInput();
    emit FrameStarting();
    debugger.SetListener(frameListener);
    const DebugStop stop = go(xmg->rowTables[0].data());
    if (stop.framesEnded > 0) lastRunStatus = static_cast<int32_t>(stop.frameStatus);
    if (stop.reason == StopReason::BadOpcode) {
        platform::ShowMessage(this, QString::fromStdString(BadOpcodeText(
                                        Cpu.PC, programLabels_.Shown(Cpu.PC, ShownBank(Cpu.PC)))));
        stopRequested = true;
    }
    if (stop.reason == StopReason::Breakpoint) stopRequested = true;
    return stop;
}

int32_t TForm1::ShownFrameNumber() const {
    return debugger.MidFrame() ? frameCounter : frameCounter - 1;
}

// The kept frames are counted as the counter counts frames: kept frame k is frame base + k.
bool TForm1::MoveInTime(const std::function<DebugStop(uint8_t* const*)>& go) {
    stopRequested = true;
    const auto keptNext = [this] { return static_cast<int32_t>(debugger.CurrentKept() + 1); };
    const int32_t base = frameCounter - keptNext() + (debugger.MidFrame() ? 1 : 0);
    debugger.SetListener(frameListener);
    const DebugStop stop = go(xmg->rowTables[0].data());
    if (stop.reason == StopReason::Nothing) return false;
    replaying_ = true;
    frameCounter = base + keptNext() - (stop.midFrame ? 1 : 0);
    if (stop.framesEnded > 0) lastRunStatus = static_cast<int32_t>(stop.frameStatus);
    if (stop.midFrame) {
        DrawFrameBefore(stop);
        ShowStop();
    } else {
        PaintFrame();
        DumpMemory(AddressSpace);
        emit Stopped();
    }
    return true;
}

// Gone back to a point in the middle of kept frame k, the picture below the beam is frame k - 1,
// as after a stop in a run: that frame is run again into the picture, then frame k up to the
// stop, and the machine is put back as it stands.
void TForm1::DrawFrameBefore(const DebugStop& stop) {
    const std::ptrdiff_t k = debugger.CurrentKept();
    if (k < 1 || stop.instruction == 0) return;
    const MachineSnapshot* before = debugger.KeptFrame(static_cast<std::size_t>(k - 1));
    const MachineSnapshot* start = debugger.KeptFrame(static_cast<std::size_t>(k));
    if (!before || !start) return;
    uint8_t* const* rows = xmg->rowTables[0].data();
    auto now = std::make_unique<MachineSnapshot>();
    TakeSnapshot(*now);
    RestoreSnapshot(*before);
    RunFrame(AddressSpace, rows);
    ReplayTo(*start, stop.instruction - 1, rows);
    RestoreSnapshot(*now);
}

// Below the beam the picture is the frame before, dimmed; two ticks above and below the beam
// mark where it stands.
void TForm1::ShowStop() {
    DrawLineSoFar(xmg->rowTables[0].data());
    platform::Canvas& canvas = xmg->GetCanvas();
    canvas.StretchDraw(displayRect, *xmg->bitmaps[0]);
    const int row = std::clamp(kFrameLines - BeamLine, 0, kPictureHeight - 1);
    const int x = 2 * std::clamp(PixelsDrawn, 0, kPictureWidth / 2);
    canvas.Dim({x, row, displayRect.right, row + 1});
    canvas.Dim({displayRect.left, row + 1, displayRect.right, displayRect.bottom});
    canvas.pen.color = qRgb(255, 255, 255);
    canvas.MoveTo(x, row - 5);
    canvas.LineTo(x, row - 1);
    canvas.MoveTo(x, row + 2);
    canvas.LineTo(x, row + 6);
    Edit2->setText(QString::number(frameCounter));
    if (Probe.capturedObjects != kNothingCaptured) {
        const std::array<QCheckBox*, 6> boxes = ObjectBoxes();
        for (std::size_t box = 0; box < boxes.size(); ++box)
            boxes[box]->setChecked(ObjectCaptured(Probe.capturedObjects, box));
        capture_ = kNothingCaptured;
    }
    DumpMemory(AddressSpace);
    if (magnifierActive) DrawMagnifier();
    painted_ = true;
    emit Stopped();
}

void TForm1::ShowTitle() {
    QString title = WindowTitle(cartridgeFileName, Cartridge.scheme);
    if (debugger.Edited()) title += QStringLiteral(" - edited");
    setWindowTitle(title);
}

// Every view shows the frame just run: the picture, the counter (the frames completed before
// this one), a capture if the probe fired, and the magnifier, which enlarges the picture. A
// frame that is not painted leaves them all for later.
void TForm1::ShowFrame(bool paint) {
    frameCounter = static_cast<int32_t>(static_cast<uint32_t>(frameCounter) + 1u);
    painted_ = false;
    if (Probe.capturedObjects != kNothingCaptured) capture_ = Probe.capturedObjects;
    if (paint) PaintFrame();
    emit FrameDone();
}

void TForm1::PaintFrame() {
    xmg->GetCanvas().StretchDraw(displayRect, *xmg->bitmaps[0]);
    Edit2->setText(QString::number(frameCounter - 1));
    if (capture_ != kNothingCaptured) ShowCapture(std::exchange(capture_, kNothingCaptured));
    if (magnifierActive) DrawMagnifier();
    painted_ = true;
}

// After a load nothing of the cartridge before stays on screen: the picture in colour 00h, the
// boxes clear, the dump of the cleared mirror, the counter at 0.
void TForm1::ClearViews() {
    for (uint8_t* row : xmg->rowTables[0]) std::fill_n(row, xmg->bitmaps[0]->Width(), uint8_t{0});
    xmg->GetCanvas().StretchDraw(displayRect, *xmg->bitmaps[0]);
    capture_ = kNothingCaptured;
    for (QCheckBox* box : ObjectBoxes()) box->setChecked(false);
    DumpPageZero();
    Edit2->setText(QStringLiteral("0"));
    if (magnifierActive) DrawMagnifier();
}

void TForm1::ShowCapture(uint8_t objects) {
    const std::array<QCheckBox*, 6> boxes = ObjectBoxes();
    for (std::size_t box = 0; box < boxes.size(); ++box)
        boxes[box]->setChecked(ObjectCaptured(objects, box));
    DumpPageZero();
}

void TForm1::ScrollBar1Change() {
    frameRate = ScrollBar1->value() + 1;
    ticksPerFrame = TicksPerFrame(ticksPerSecond, frameRate);
    Label3->SetCaption(QString::fromStdString(FrameRateText(frameRate)));
}

void TForm1::Button1Exit() { Edit2->setFocus(); }

void TForm1::Memo1Enter() { stopRequested = true; }

void TForm1::Memo1Exit() { Button1->setFocus(); }

void TForm1::FormClose() {
    stopRequested = true;
    platform::ProcessMessages();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::File1Click() { stopRequested = true; }

// The dialog opens in the folder of the cartridge loaded last, in this session or before.
void TForm1::Load1Click() {
    stopRequested = true;
    const QString last = !cartridgeFileName.isEmpty()  ? cartridgeFileName
                         : !recentCartridges.isEmpty() ? recentCartridges.first()
                                                       : QString();
    if (!last.isEmpty()) {
        OpenDialog1->InitialDir = QFileInfo(last).absolutePath();
        OpenDialog1->FileName = QFileInfo(last).fileName();
    }
    if (!OpenDialog1->Execute()) return;
    LoadCartridge(OpenDialog1->FileName);
}

// A file that cannot be read is not a load: the message names it and nothing else changes.
bool TForm1::LoadCartridge(const QString& fileName) {
    stopRequested = true;
    const CartridgeLoad load =
        LoadCartridgeImage(QFile::encodeName(fileName).toStdString(), bankScheme_);
    if (!load.loaded) {
        platform::ShowMessage(this, QStringLiteral("Cannot load %1: %2.")
                                        .arg(QDir::toNativeSeparators(fileName),
                                             QString::fromLocal8Bit(load.reason.c_str())));
        ForgetCartridge(QFileInfo(fileName).absoluteFilePath());
        return false;
    }
    Button1->setEnabled(true);
    frameCounter = 0;
    Button3->setEnabled(false);
    cartridgeFileName = QFileInfo(fileName).absoluteFilePath();
    const std::string path = QFile::encodeName(cartridgeFileName).toStdString();
    programLabels_ =
        ReadProgramWords(BesideCartridge(path, ".sym"), BesideCartridge(path, ".lst")).labels;
    debugger.ForgetMachine();
    replaying_ = false;
    ShowTitle();
    bankChoice_ = QString::fromStdString(load.choice);
    Reload1->setEnabled(true);
    RememberCartridge(cartridgeFileName);
    ClearViews();
    emit CartridgeLoaded(cartridgeFileName);
    return true;
}

void TForm1::Reload1Click() {
    if (!cartridgeFileName.isEmpty()) LoadCartridge(cartridgeFileName);
}

void TForm1::RememberCartridge(const QString& fileName) {
    recentCartridges.removeAll(fileName);
    recentCartridges.prepend(fileName);
    recentCartridges = recentCartridges.mid(0, kRecentCartridges);
    platform::Settings().setValue(kRecentKey, recentCartridges);
    ShowRecentCartridges();
}

// The recent list keeps only files that loaded: one that no longer does leaves it.
void TForm1::ForgetCartridge(const QString& fileName) {
    if (recentCartridges.removeAll(fileName) == 0) return;
    platform::Settings().setValue(kRecentKey, recentCartridges);
    ShowRecentCartridges();
}

void TForm1::ShowRecentCartridges() {
    for (std::size_t i = 0; i < RecentFiles.size(); ++i) {
        QAction* recent = RecentFiles[i];
        const qsizetype index = static_cast<qsizetype>(i);
        recent->setVisible(index < recentCartridges.size());
        if (!recent->isVisible()) continue;
        const QString& fileName = recentCartridges[index];
        recent->setText(QStringLiteral("&%1 %2").arg(index + 1).arg(
            QDir::toNativeSeparators(fileName).replace(QLatin1Char('&'), QLatin1String("&&"))));
        recent->setData(fileName);
    }
}

void TForm1::ListExamples(const QString& folder) {
    Examples1->clear();
    const QFileInfoList cartridges =
        folder.isEmpty()
            ? QFileInfoList()
            : QDir(folder).entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name);
    for (const QFileInfo& cartridge : cartridges) {
        const QString fileName = cartridge.absoluteFilePath();
        QAction* example = Examples1->addAction(cartridge.fileName());
        connect(example, &QAction::triggered, this, [this, fileName] { LoadCartridge(fileName); });
    }
    Examples1->setEnabled(!cartridges.isEmpty());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString fileName = DroppedFile(event->mimeData());
    if (fileName.isEmpty()) return;
    event->acceptProposedAction();
    LoadCartridge(fileName);
}

void TForm1::Exit1Click() { close(); }

QList<QPair<QString, QString>> TForm1::KeyTable() const {
    QList<QPair<QString, QString>> keys = ConsoleKeys;
    for (const QAction* entry : MainMenu1->actions()) {
        const QMenu* menu = entry->menu();
        if (!menu) continue;
        for (const QAction* action : menu->actions()) {
            if (!action->shortcut().isEmpty())
                keys.append({action->shortcut().toString(QKeySequence::NativeText),
                             MenuPath(menu, action)});
        }
    }
    return keys;
}

void TForm1::Keys1Click() {
    QDialog box(this);
    box.setWindowTitle(QStringLiteral("Keys"));
    auto* layout = new QVBoxLayout(&box);
    auto* table = new QGridLayout;
    table->setHorizontalSpacing(16);
    int row = 0;
    for (const auto& [key, meaning] : KeyTable()) {
        table->addWidget(new QLabel(key, &box), row, 0);
        table->addWidget(new QLabel(meaning, &box), row, 1);
        ++row;
    }
    layout->addLayout(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    platform::ShowModal(box);
}

// The choices of the last session; anything unreadable falls back to stop and auto.
void TForm1::RestoreMachineChoices() {
    const QSettings settings = platform::Settings();
    const bool run = settings.value(QStringLiteral("machine/undocumentedOpcodes")).toString() ==
                     QStringLiteral("run");
    SetUndocumentedOpcodes(run ? UndocumentedOpcodes::Run : UndocumentedOpcodes::Stop);
    Check(Undocumented1, run ? QStringLiteral("run") : QStringLiteral("stop"));
    const QString scheme = settings.value(QStringLiteral("machine/bankScheme")).toString();
    if (!BankSchemeFromName(scheme.toStdString(), bankScheme_)) bankScheme_ = BankScheme::Auto;
    Check(BankScheme1, QString::fromLatin1(BankSchemeName(bankScheme_)));
}

// "auto" names the scheme it chose for the cartridge in the slot.
void TForm1::Machine1Click() {
    const QString recognised = Cartridge.size == 0
                                   ? QString()
                                   : QStringLiteral(" (%1)").arg(BankSchemeName(Cartridge.scheme));
    QAction* automatic = BankScheme1->actions().first();
    automatic->setText(QStringLiteral("auto") + recognised);
    // Where other schemes take the image's size too, which auto chose and how to force another.
    automatic->setToolTip(Cartridge.size == 0 ? QString() : bankChoice_);
    ShowDifficulty();
}

void TForm1::ShowDifficulty() {
    LeftDifficulty1->setChecked((Controllers.consoleSwitches & 0x40) != 0);
    RightDifficulty1->setChecked((Controllers.consoleSwitches & 0x80) != 0);
}

// Takes effect at once, between two frames.
void TForm1::Undocumented1Click(QAction* choice) {
    const QString name = choice->data().toString();
    SetUndocumentedOpcodes(name == QStringLiteral("run") ? UndocumentedOpcodes::Run
                                                         : UndocumentedOpcodes::Stop);
    platform::Settings().setValue(QStringLiteral("machine/undocumentedOpcodes"), name);
}

// Takes effect at the next load.
void TForm1::BankScheme1Click(QAction* choice) {
    const QString name = choice->data().toString();
    if (!BankSchemeFromName(name.toStdString(), bankScheme_)) bankScheme_ = BankScheme::Auto;
    platform::Settings().setValue(QStringLiteral("machine/bankScheme"), name);
}

void TForm1::About1Click() {
    if (AboutBox) platform::ShowModal(*AboutBox);
}

// The Inspector opens beside the window where the screen has room, and keeps what it showed
// when it was last closed unless a cartridge was loaded since.
void TForm1::Inspector1Click() {
    if (!Inspector) Inspector = new TInspector(*this);
    Inspector->show();
    Inspector->raise();
    Inspector->activateWindow();
}

void TForm1::FormKeyDown(uint16_t key) {
    replaying_ = false;
    if (ApplyKeyDown(Controllers, key)) stopRequested = true;
    ShowDifficulty();
}

void TForm1::FormKeyUp(uint16_t key) {
    replaying_ = false;
    ApplyKeyUp(Controllers, key);
}

// While stopped a click also runs a frame, through Step's handler even while its button is
// disabled, so a still picture can be probed point by point.
void TForm1::xmgMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    ArmProbe(Probe, x, y);
    if (stopRequested) Button3Click();
}

void TForm1::xmgMouseMove(Qt::KeyboardModifiers, int x, int y) {
    magnifierActive = true;
    mouseX = x;
    mouseY = y;
    Label4->SetCaption(QString::fromStdString(CursorPositionText(x, y)));
    if (stopRequested) DrawMagnifier();
}

void TForm1::DumpPageZero() { DumpMemory(PageZeroMirror); }

void TForm1::DumpMemory(const uint8_t* space) {
    Memo1->clear();
    QStringList lines;
    for (const std::string& line : vexmor::DumpPageZero(space))
        lines << QString::fromStdString(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

// The magnifier enlarges what the picture shows, not the frame bitmap; the part of its square
// that lies beyond the picture stays black.
void TForm1::DrawMagnifier() {
    platform::Canvas& canvas = Image1->GetCanvas();
    canvas.brush.color = qRgb(0, 0, 0);
    canvas.FillRect({0, 0, kMagnifierSize, kMagnifierSize});
    const PictureSquare from = MagnifierSource(mouseX, mouseY);
    canvas.CopyRect({0, 0, kMagnifierSize, kMagnifierSize}, xmg->GetCanvas(),
                    {from.left, from.top, from.right, from.bottom});
    canvas.MoveTo(kCrosshair, 0);
    canvas.LineTo(kCrosshair, kMagnifierSize);
    canvas.MoveTo(0, kCrosshair);
    canvas.LineTo(kMagnifierSize, kCrosshair);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Keys reach the window before its focused control; the control still gets them.
            if (KeyPreview && watched == windowHandle()) {
                const uint16_t key =
                    platform::VirtualKeyCode(static_cast<QKeyEvent*>(event)->key());
                if (event->type() == QEvent::KeyPress)
                    FormKeyDown(key);
                else if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                    FormKeyUp(key);
            }
            break;
        // A control is left only if it was entered: a focus change that an exit handler
        // redirects still tells the control it was heading for that it lost the focus.
        case QEvent::FocusIn:
            if (watched == Button1) button1Entered_ = true;
            if (watched == Memo1) {
                memo1Entered_ = true;
                if (MovesFocusWithinWindow(event)) Memo1Enter();
            }
            break;
        case QEvent::FocusOut:
            // A click into the dump keeps the focus there, so that entering it stops a run.
            if (watched == Button1 && std::exchange(button1Entered_, false) &&
                MovesFocusWithinWindow(event) && !ClickedInto(event, Memo1))
                Button1Exit();
            if (watched == Memo1 && std::exchange(memo1Entered_, false) &&
                MovesFocusWithinWindow(event))
                Memo1Exit();
            break;
        // A click anywhere in the dump, its scroll bar included, enters it.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && Memo1->isAncestorOf(widget) && !Memo1->hasFocus())
                Memo1->setFocus(Qt::MouseFocusReason);
            break;
        default: break;
    }
    return false;
}

}  // namespace vexmor
