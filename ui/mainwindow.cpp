#include "ui/mainwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <utility>

#include "analysis/dump.h"
#include "core/frame/frame.h"
#include "core/machine/machine.h"
#include "frontend/keyboard.h"
#include "frontend/palette.h"
#include "frontend/probe_view.h"
#include "ui/about2.h"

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

namespace {

constexpr int kClientWidth = 541;
constexpr int kClientHeight = 380;
constexpr int kFontPixels = 11;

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

// The nearest sans-serif face to the one the window was designed with, and a fixed-pitch face
// for the dump, whose columns must line up.
QFont FormFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::Condensed);
    font.setPixelSize(kFontPixels);
    return font;
}

QFont MemoFont() {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setStretch(QFont::Unstretched);
    font.setPixelSize(kFontPixels);
    return font;
}

bool MovesFocusWithinWindow(const QEvent* event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Vexmor Game Analyzer"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(FormFont());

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
    Memo1->setFont(MemoFont());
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

    MainMenu1 = new QMenuBar(this);
    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    Load1 = File1->addAction(QStringLiteral("&Load"));
    Exit1 = File1->addAction(QStringLiteral("E&xit"));
    Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    About1 = Help1->addAction(QStringLiteral(".&About..."));
    setMenuBar(MainMenu1);

    OpenDialog1 = new platform::OpenDialog(this);
    OpenDialog1->Filter = QStringLiteral("VCS ROM FILE (*.bin)|*.bin");

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Edit2->setFocus();

    connect(xmg, &platform::Image::MouseDown, this, &TForm1::xmgMouseDown);
    connect(xmg, &platform::Image::MouseMove, this, &TForm1::xmgMouseMove);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
    connect(File1, &QMenu::aboutToShow, this, &TForm1::File1Click);
    connect(Load1, &QAction::triggered, this, &TForm1::Load1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    qApp->installEventFilter(this);

    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    FormCreate();
}

TForm1::~TForm1() = default;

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
    for (std::size_t i = 0; i < NtscPalette.size(); ++i) {
        for (std::size_t entry : {2 * i, 2 * i + 1}) {
            xmg->paletteData[4 * entry + 0] = static_cast<uint8_t>(NtscPalette[i] >> 16);
            xmg->paletteData[4 * entry + 1] = static_cast<uint8_t>(NtscPalette[i] >> 8);
            xmg->paletteData[4 * entry + 2] = static_cast<uint8_t>(NtscPalette[i]);
            xmg->paletteData[4 * entry + 3] = 0;
        }
    }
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

void TForm1::Button1Click() {
    if (frameCounter == 0) ResetMachine(AddressSpace);
    stopRequested = false;
    Probe.probeColumn = kProbeDisarmed;
    Button3->setEnabled(true);
    while (!stopRequested) {
        FrameTimer.start = platform::ReadTimeStampCounter();
        Probe.capturedObjects = kNothingCaptured;
        RunOneFrame();
        ShowFrame();
        if (Probe.capturedObjects != kNothingCaptured) ShowCapture();
        if (magnifierActive) DrawMagnifier();
        platform::ProcessMessages();
        WaitForFrameSlot(FrameTimer, ticksPerFrame, platform::ReadTimeStampCounter);
    }
}

void TForm1::Button3Click() {
    stopRequested = true;
    if (frameCounter == 0) ResetMachine(AddressSpace);
    RunOneFrame();
    if (Probe.capturedObjects != kNothingCaptured) ShowCapture();
    ShowFrame();
    platform::ProcessMessages();
}

// A bad opcode stops the frame with PC still on it, so running on would stop every following
// frame at once with the same message; the run ends here as a Step does.
void TForm1::RunOneFrame() {
    lastRunStatus = static_cast<int32_t>(RunFrame(AddressSpace, xmg->rowTables[0].data()));
    if (lastRunStatus == static_cast<int32_t>(StatusBadOpcode)) {
        platform::ShowMessage(this, QString::fromStdString(BadOpcodeText(Cpu.PC)));
        stopRequested = true;
    }
}

// The counter shows the frames completed before this one.
void TForm1::ShowFrame() {
    xmg->GetCanvas().StretchDraw(displayRect, *xmg->bitmaps[0]);
    Edit2->setText(QString::number(frameCounter));
    frameCounter = static_cast<int32_t>(static_cast<uint32_t>(frameCounter) + 1u);
}

void TForm1::ShowCapture() {
    const std::array<QCheckBox*, 6> boxes = ObjectBoxes();
    for (std::size_t box = 0; box < boxes.size(); ++box)
        boxes[box]->setChecked(ObjectCaptured(Probe.capturedObjects, box));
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

// A file that cannot be read is not a load: the message names it and nothing else changes.
void TForm1::Load1Click() {
    stopRequested = true;
    if (!OpenDialog1->Execute()) return;
    const QString& fileName = OpenDialog1->FileName;
    const CartridgeLoad load = LoadCartridgeImage(QFile::encodeName(fileName).toStdString());
    if (!load.loaded) {
        platform::ShowMessage(this, QStringLiteral("Cannot load %1: %2.")
                                        .arg(QDir::toNativeSeparators(fileName),
                                             QString::fromLocal8Bit(load.reason.c_str())));
        return;
    }
    Button1->setEnabled(true);
    frameCounter = 0;
    Edit2->setText(QStringLiteral("0"));
    Button3->setEnabled(false);
}

void TForm1::Exit1Click() { close(); }

void TForm1::About1Click() {
    if (AboutBox) platform::ShowModal(*AboutBox);
}

void TForm1::FormKeyDown(uint16_t key) {
    if (ApplyKeyDown(Controllers, key)) stopRequested = true;
}

void TForm1::FormKeyUp(uint16_t key) { ApplyKeyUp(Controllers, key); }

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

void TForm1::FormMouseMove(Qt::KeyboardModifiers, int, int) { magnifierActive = false; }

void TForm1::DumpPageZero() {
    Memo1->clear();
    QStringList lines;
    for (const std::string& line : vexmor::DumpPageZero(PageZeroMirror))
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
            if (watched == Button1 && std::exchange(button1Entered_, false) &&
                MovesFocusWithinWindow(event))
                Button1Exit();
            if (watched == Memo1 && std::exchange(memo1Entered_, false) &&
                MovesFocusWithinWindow(event))
                Memo1Exit();
            break;
        case QEvent::MouseMove:
            if (watched == centralWidget()) {
                const auto* move = static_cast<QMouseEvent*>(event);
                const QPoint at = move->position().toPoint();
                FormMouseMove(move->modifiers(), at.x(), at.y());
            }
            break;
        default: break;
    }
    return false;
}

}  // namespace vexmor
