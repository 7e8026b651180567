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
#include <array>
#include <cstdint>

#include "frontend/pacing.h"
#include "ui/canvas.h"
#include "ui/platform.h"
#include "ui/ximage3.h"

namespace vexmor {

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
// The mouse is over the picture, at mouseX, mouseY in picture pixels.
extern bool magnifierActive;
extern int32_t mouseX;
extern int32_t mouseY;

// Puts the front-end state back to its program-start values.
void PowerOnFrontEnd();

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
    QAction* Exit1;
    QMenu* Help1;
    QAction* About1;
    platform::OpenDialog* OpenDialog1;

    // The form's handlers see every key before the focused control does.
    bool KeyPreview = false;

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
    void Exit1Click();
    void About1Click();
    void FormKeyDown(uint16_t key);
    void FormKeyUp(uint16_t key);
    void xmgMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void xmgMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void FormMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void DumpPageZero();
    void DrawMagnifier();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::array<QCheckBox*, 6> ObjectBoxes() const;
    bool button1Entered_ = false;
    bool memo1Entered_ = false;
    void RunOneFrame();
    void ShowFrame();
    void ShowCapture();
};

}  // namespace vexmor
