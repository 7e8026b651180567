// A main window for tests: the machine and the front end at their program-start values, a
// counter and a seconds clock that the test drives, the dialogs answered without a person, and
// functions that load, click, move the mouse and press keys as a user would.
#pragma once

#include <QEvent>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include "core/machine/machine.h"
#include "tests/support/virtual_clock.h"
#include "ui/about2.h"
#include "ui/mainwindow.h"

namespace vexmor::test {

// Where the ui_probe cartridge counts its frames.
inline constexpr unsigned kFrameCountInRam = 0x80;

// The Open dialog as it was shown.
struct ShownOpenDialog {
    QString title;
    QString filter;
    QString fileName;
    QString initialDir;
};

class WindowFixture {
  public:
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    TForm1& Form() { return *form_; }
    TAboutBox& About() { return *about_; }
    // Run and Step enabled, as a pair.
    QPair<bool, bool> Buttons() const {
        return {form_->Button1->isEnabled(), form_->Button3->isEnabled()};
    }

    VirtualClock clock;
    // Every modal message, in the order shown.
    QStringList messages;
    // What the Open dialog answers, one entry per showing: a file name, or an empty string for
    // Cancel. With no answer left it cancels.
    std::deque<QString> openAnswers;
    std::vector<ShownOpenDialog> openDialogs;
    // Runs each time the window processes its pending messages, after they were handled: once
    // per pass of the Run loop, once per Step.
    std::function<void()> onMessages;

    // File, Load with a test cartridge chosen in the dialog.
    void Load(std::string_view stem);
    // Run, ended by Esc once the frame counter has reached `frames`.
    void RunFrames(int32_t frames);
    void ClickPicture(int x, int y, Qt::MouseButton button = Qt::LeftButton);
    void MoveOverPicture(int x, int y);
    void MoveOverWindow(int x, int y);
    // A key event as the keyboard sends it: to the window, which hands it to the focused control.
    void Key(QEvent::Type type, Qt::Key key, bool autoRepeat = false, quint32 nativeScanCode = 0,
             quint32 nativeVirtualKey = 0);
    void Tap(Qt::Key key);
    // Palette index of picture pixel (x, y) of the frame bitmap.
    uint8_t FramePixel(int x, int y) const;
    // The first picture pixel on rows first..last (in order) whose palette index is `colour`;
    // (-1, -1) if none.
    QPoint FindInFrame(uint8_t colour, int firstRow, int lastRow) const;
    // The 83 lines the dump shows.
    QStringList MemoLines() const;
    // Saves the window as a PNG under the test output folder and returns its path.
    QString SaveWindow(const QString& name);

  private:
    // The window's settings live here for the test's length, never in the user's own.
    QTemporaryDir settings_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TAboutBox> about_;
};

// The lines of the dump of a page-zero snapshot, as the window's dump shows them.
QStringList DumpLines(const uint8_t* pageZero);

// The ui_inspector cartridge's picture below SetBackground: its colours, and the picture rows of
// its player band (lines 279 down to 260).
namespace inspector_cart {
constexpr uint8_t kOrange = 0x2E;
constexpr uint8_t kRed = 0x46;  // player 0
constexpr int kPlayerBandTop = 299 - 279;
constexpr int kPlayerBandBottom = 299 - 260;
}  // namespace inspector_cart

// The built image of tests/carts/<stem>.asm.
QString CartridgePath(std::string_view stem);
// The built image of examples/<stem>.asm.
QString ExamplePath(std::string_view stem);
// The folder of the built examples.
QString ExamplesFolder();

}  // namespace vexmor::test
