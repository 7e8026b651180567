// TForm1, the main window: the emulated picture, Run and Step, the frame-rate scroll bar and
// the frame counter, the magnifier, the object check boxes and the page-zero dump, with one
// handler per event.
//
// The Run handler does not return while frames run. Each pass processes the pending window
// messages once, so every other handler (keys, mouse, menus, the scroll bar, Step, even a
// second Run) runs nested inside it, between two frames; stopping is a flag that each pass
// tests once.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "analysis/debugger.h"
#include "analysis/labels.h"
#include "core/machine/machine.h"
#include "frontend/pacing.h"
#include "frontend/palette.h"
#include "ui/canvas.h"
#include "ui/platform.h"
#include "ui/ximage3.h"

namespace vexmor {

class FrameListener;
class TInspector;

// ---- Front-end state, shared by the window's handlers ----

// Ends the Run loop at the end of its pass; true whenever no run is going, once a cartridge
// has been loaded.
extern bool stopRequested;
// Frames run since the last load; 0 makes the next Run or Step reset the machine first.
extern int32_t frameCounter;
extern int32_t lastRunStatus;
extern FrameTimerCounts FrameTimer;
extern double ticksPerSecond;
extern double frameRate;
extern uint32_t ticksPerFrame;
// Where the frame bitmap is drawn in the picture.
extern platform::Rect displayRect;
// The mouse has been over the picture, last at mouseX, mouseY in picture pixels: from then on
// the magnifier shows the square round that point of every frame.
extern bool magnifierActive;
extern int32_t mouseX;
extern int32_t mouseY;

// Puts the front-end state back to its program-start values.
void PowerOnFrontEnd();

inline constexpr int kRecentCartridges = 5;

// The window's title: the program's name, and the loaded file's name once there is one, with
// the bank scheme it runs under when it switches banks.
QString WindowTitle(const QString& cartridgeFileName, BankScheme scheme);

// The folder of the demo cartridges that come with the program in `programFolder`: beside an
// installed program (share/vexmor/examples) or a built one (examples/ of the build). Empty when
// neither exists.
QString FindExamplesFolder(const QString& programFolder);

// The command line of vexmor-analyzer: at most one cartridge, or a request for the usage text.
struct AnalyzerArguments {
    QString cartridge;  // empty: start with no cartridge
    bool help = false;
    QString error;  // not empty: the command line is wrong, and why
};
AnalyzerArguments ParseAnalyzerArguments(const QStringList& arguments);
QString AnalyzerUsage();

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls, by the names they were laid out with.
    TXImage3* xmg;
    platform::Image* Image1;
    platform::Bevel* Bevel3;
    QPushButton* Button1;
    QPushButton* Button3;
    QPlainTextEdit* Memo1;
    platform::Bevel* Bevel1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    platform::Label* Label4;
    platform::Bevel* Bevel2;
    QScrollBar* ScrollBar1;
    platform::Label* Label3;
    QLineEdit* Edit2;
    platform::Label* Label2;
    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction* Load1;
    QAction* Reload1;
    QMenu* Examples1;
    std::array<QAction*, kRecentCartridges> RecentFiles;
    QAction* Exit1;
    QMenu* Machine1;
    QMenu* Undocumented1;  // "stop" or "run"
    QMenu* BankScheme1;    // "auto" (with the scheme of the loaded image), then each scheme
    // The difficulty switches (SWCHB D6 and D7), ticked while set to A; F4 and F5 toggle them.
    QAction* LeftDifficulty1;
    QAction* RightDifficulty1;
    QMenu* View1;
    QAction* Inspector1;
    QMenu* Palette1;  // "Analyzer", "Console NTSC", "From file...": remembered between runs
    QMenu* Help1;
    QAction* Keys1;
    QAction* About1;
    platform::OpenDialog* OpenDialog1;
    // The Inspector, made when it is first opened.
    TInspector* Inspector = nullptr;
    // Told of every instruction of every frame while set (the Inspector's trace).
    FrameListener* frameListener = nullptr;
    // Every frame runs through it: breakpoints stop it mid-frame, steps go on from a stop, and
    // the start of each of the last frames is kept for going back.
    Debugger debugger;

    // The full path of the cartridge loaded last; empty before the first load.
    QString cartridgeFileName;
    // The cartridges loaded last, newest first, as File lists them; kept between runs.
    QStringList recentCartridges;

    // Loads a cartridge as File, Load does once its dialog has answered: stops a run, reads the
    // file, and on success starts the machine afresh and clears the views. A file that cannot
    // be read is reported by name and changes nothing. True when the file was loaded.
    bool LoadCartridge(const QString& fileName);
    // Fills File, Examples with the cartridges in `folder`.
    void ListExamples(const QString& folder);
    // The key table of Help, Keys: each key with what it does, the menus' shortcuts included.
    QList<QPair<QString, QString>> KeyTable() const;

    // The form's handlers see every key before the focused control does.
    bool KeyPreview = false;

    // Runs frames as Run does but without pacing, until `done` holds after a frame or the run
    // is stopped as a run is. The picture and the counter show a frame at most ten times a
    // second, and the last one when the run ends.
    void RunUnpaced(const std::function<bool()>& done);
    // True while Run (or RunUnpaced) runs frames; and while RunUnpaced does.
    bool Running() const { return running_; }
    bool RunningUnpaced() const { return running_ && unpaced_; }
    // Runs frames as RunUnpaced does until the condition holds after an instruction, and stops
    // there, in the middle of the frame if it held there. True if it held.
    bool RunUntilCondition(const ConditionTerms& terms);

    // ---- The live debugger ----
    // One step from where the machine stands (a stop or between frames), by `go`: the picture,
    // the counter and the views show where it stopped.
    void StepMachine(const std::function<DebugStop(uint8_t* const*)>& go);
    // Back (or forward) in time over the kept frames by `go` (one of the debugger's steps back,
    // or a kept frame shown); the counter counts with it. False when there was nothing kept.
    bool MoveInTime(const std::function<DebugStop(uint8_t* const*)>& go);
    // The number the counter gives the frame the machine is in: the frame paused in mid-way, or
    // the last one that ended.
    int32_t ShownFrameNumber() const;
    // The picture as drawn so far in a frame stopped mid-way: the lines above the beam of this
    // frame, those below it still of the frame before, dimmed; the dump shows page zero now.
    void ShowStop();
    // The title again, with "edited" once the machine was changed by hand since the load.
    void ShowTitle();

  signals:
    // Around every frame that Run, Step or a click runs: before RunFrame, and once the picture
    // and the counter show it.
    void FrameStarting();
    void FrameDone();
    // Run, or RunUnpaced, has run its last frame.
    void RunEnded();
    // A cartridge image was loaded from this file.
    void CartridgeLoaded(const QString& fileName);
    // The machine stopped in the middle of a frame (a breakpoint, Run until or a step), and the
    // picture shows it.
    void Stopped();

  public slots:
    void FormCreate();
    void FormClose();
    void Button1Click();
    void Button3Click();
    void ScrollBar1Change();
    void Button1Exit();
    void Memo1Enter();
    void Memo1Exit();
    void File1Click();
    void Load1Click();
    void Reload1Click();
    void Machine1Click();
    void Undocumented1Click(QAction* choice);
    void BankScheme1Click(QAction* choice);
    void Palette1Click(QAction* choice);
    void Exit1Click();
    void Keys1Click();
    void About1Click();
    void Inspector1Click();
    void FormKeyDown(uint16_t key);
    void FormKeyUp(uint16_t key);
    void xmgMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void xmgMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void DumpPageZero();
    // The dump of page zero of `space`: the probe's mirror, or the machine as it stands.
    void DumpMemory(const uint8_t* space);
    void DrawMagnifier();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    std::array<QCheckBox*, 6> ObjectBoxes() const;
    bool button1Entered_ = false;
    bool memo1Entered_ = false;
    // The Machine menu's choices, remembered between sessions.
    BankScheme bankScheme_ = BankScheme::Auto;
    QString bankChoice_;  // the loaded image's CartridgeLoad::choice
    // The loaded program's labels (its symbol file and listing beside it), which write the
    // bad opcode's address as the program does.
    Labels programLabels_;
    void RestoreMachineChoices();
    void RunLoop(bool paced, const std::function<bool()>& done,
                 const ConditionTerms* until = nullptr);
    // One frame, or to the next stop, through the debugger by `go`.
    DebugStop Advance(const std::function<DebugStop(uint8_t* const*)>& go);
    void DrawFrameBefore(const DebugStop& stop);
    // The machine is reset before the first frame after a load, unless frames are kept.
    void ResetIfFresh();
    // Going forward over kept frames, each takes the input it saw until a key changes it.
    bool replaying_ = false;
    void ShowFrame(bool paint = true);
    void PaintFrame();
    bool running_ = false;
    bool unpaced_ = false;
    // The picture and the counter show the last frame that ran.
    bool painted_ = true;
    // The objects of a capture that the check boxes and the dump are yet to show.
    uint8_t capture_ = kNothingCaptured;
    // The check boxes and the dump show a capture of these objects.
    void ShowCapture(uint8_t objects);
    void ShowDifficulty();
    void FillPalette(const PaletteEntries& colours);
    void ShowPalette();
    void RestorePalette();
    void ClearViews();
    void RememberCartridge(const QString& fileName);
    void ForgetCartridge(const QString& fileName);
    void ShowRecentCartridges();
};

}  // namespace vexmor
