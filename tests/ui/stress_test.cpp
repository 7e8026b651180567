// Thousands of random user actions on the window, most of them while frames run: clicks and
// drags on the picture and clicks on the controls, keys pressed, auto-repeated and released,
// the scroll bar moved, Step, Run (nested too) and Esc, loads and the About box during a run,
// and at the end the window closed during a run. After every action the front end must be as
// its state table says: Run enabled once a cartridge is loaded, Step enabled once a Run began
// after the last load, the frame counter never falling except to 0 at a load, and the counter
// shown being the frames done before the last. The actions come from a fixed seed.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <set>

#include "tests/ui/window_fixture.h"
#include "tests/ui/window_test_main.h"

namespace vexmor {

namespace {

constexpr int kActions = 10000;
constexpr uint32_t kSeed = 20260;
// Runs and Steps started from within a pass nest no deeper than this: the random actions come
// faster than any hand, and each nesting holds a pass open on the stack.
constexpr int kDeepestNesting = 3;

constexpr std::array<Qt::Key, 12> kKeys = {
    Qt::Key_Left, Qt::Key_Up, Qt::Key_Right,  Qt::Key_Down, Qt::Key_Control, Qt::Key_F1,
    Qt::Key_F2,   Qt::Key_F3, Qt::Key_Escape, Qt::Key_A,    Qt::Key_Shift,   Qt::Key_Tab,
};
constexpr std::array<Qt::MouseButton, 3> kButtons = {Qt::LeftButton, Qt::RightButton,
                                                     Qt::MiddleButton};
constexpr std::array<const char*, 4> kCartridges = {"ui_probe", "runner_picture", "robust_hostile",
                                                    "ui_bad_opcode"};

}  // namespace

class StressTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::WindowFixture> window_;
    TForm1& Form() { return window_->Form(); }
    std::mt19937 random_{kSeed};

    int actions_ = 0;
    int nesting_ = 0;  // handlers of ours running inside a pass of a Run loop or a Step
    int runsNow_ = 0;  // Run loops going
    bool closed_ = false;
    std::set<Qt::Key> held_;

    // What the state table says the buttons are.
    bool loaded_ = false;
    bool ranSinceLoad_ = false;
    int32_t counterSeen_ = 0;
    bool rateChanged_ = false;

    // What the run went through, to show that it did.
    int loadsDuringRun_ = 0;
    int aboutBoxes_ = 0;
    int nestedRuns_ = 0;
    int passes_ = 0;

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }

    void Consistent() {
        QCOMPARE(Form().Button1->isEnabled(), loaded_);
        QCOMPARE(Form().Button3->isEnabled(), ranSinceLoad_);
        QVERIFY2(frameCounter >= counterSeen_,
                 qPrintable(QStringLiteral("%1 after %2").arg(frameCounter).arg(counterSeen_)));
        counterSeen_ = frameCounter;
        QCOMPARE(Form().Edit2->text(), QString::number(std::max(frameCounter - 1, 0)));
        if (rateChanged_) {
            QCOMPARE(Form().Label3->text(),
                     QStringLiteral("Frame Rate: %1 FPS").arg(Form().ScrollBar1->value() + 1));
        }
    }

    // ---- Actions ----

    void Run() {
        if (!Form().Button1->isEnabled() || nesting_ >= kDeepestNesting) return;
        ranSinceLoad_ = true;
        if (runsNow_ > 0) ++nestedRuns_;
        ++runsNow_;
        if (Chance(50)) {
            Form().Button1->click();
        } else {
            QTest::mouseClick(Form().Button1, Qt::LeftButton);
        }
        --runsNow_;
    }

    void Step() {
        if (nesting_ >= kDeepestNesting) return;
        if (Chance(50)) {
            Form().Button3->click();
        } else {
            QTest::mouseClick(Form().Button3, Qt::LeftButton);
        }
    }

    // A click, or a drag that may leave the picture on any side before the button comes up.
    void ClickPicture() {
        if (nesting_ >= kDeepestNesting) return;
        const Qt::MouseButton button = kButtons[static_cast<std::size_t>(Pick(3))];
        const QPoint at(Pick(320), Pick(300));
        if (Chance(70)) {
            QTest::mouseClick(Form().xmg, button, Qt::NoModifier, at);
            return;
        }
        QTest::mousePress(Form().xmg, button, Qt::NoModifier, at);
        QPoint to = at;
        for (int i = Pick(6); i >= 0; --i) {
            to = QPoint(Pick(480) - 80, Pick(460) - 80);
            QMouseEvent move(QEvent::MouseMove, to, Form().xmg->mapToGlobal(QPointF(to)),
                             Qt::NoButton, button, Qt::NoModifier);
            QApplication::sendEvent(Form().xmg, &move);
        }
        QTest::mouseRelease(Form().xmg, button, Qt::NoModifier, to);
    }

    void MoveMouse() {
        if (Chance(70)) {
            window_->MoveOverPicture(Pick(320), Pick(300));
        } else {
            window_->MoveOverWindow(Pick(541), Pick(380));
        }
    }

    // Presses a key, repeats a held one as the keyboard does, or lets one go.
    void Key() {
        const Qt::Key key = kKeys[static_cast<std::size_t>(Pick(static_cast<int>(kKeys.size())))];
        if (!held_.count(key)) {
            window_->Key(QEvent::KeyPress, key);
            held_.insert(key);
        } else if (Chance(60)) {
            window_->Key(QEvent::KeyRelease, key, true);
            window_->Key(QEvent::KeyPress, key, true);
        } else {
            window_->Key(QEvent::KeyRelease, key);
            held_.erase(key);
        }
    }

    void MoveScrollBar() {
        QScrollBar* bar = Form().ScrollBar1;
        const int before = bar->value();
        switch (Pick(3)) {
            case 0: bar->setValue(5 + Pick(146)); break;
            case 1:
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(Pick(177), 8));
                break;
            default: {
                const QPointF at(Pick(177), 8);
                QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(),
                                  QPoint(0, Chance(50) ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(bar, &wheel);
            }
        }
        if (bar->value() != before) rateChanged_ = true;
    }

    // The check boxes, the counter, the dump (which stops a run) and the scroll bar's arrows.
    void ClickControl() {
        QWidget* const controls[] = {Form().CheckBox1, Form().CheckBox2,        Form().CheckBox3,
                                     Form().CheckBox4, Form().CheckBox5,        Form().CheckBox6,
                                     Form().Edit2,     Form().Memo1->viewport()};
        QWidget* control = controls[Pick(8)];
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                          QPoint(Pick(control->width()), Pick(control->height())));
    }

    void Load() {
        const bool running = runsNow_ > 0;
        const int kind = Pick(10);
        if (kind == 0) {
            window_->openAnswers.push_back(QString());  // Cancel
        } else if (kind == 1) {
            window_->openAnswers.push_back(test::CartridgePath("no_such_cartridge"));
        } else {
            window_->Load(kCartridges[static_cast<std::size_t>(Pick(4))]);
            loaded_ = true;
            ranSinceLoad_ = false;
            counterSeen_ = 0;
            if (running) ++loadsDuringRun_;
            return;
        }
        Form().Load1->trigger();
    }

    void OpenFileMenu() { emit Form().File1->aboutToShow(); }

    // The modal About box: a few keys into it, then Enter or Esc closes it.
    void ShowAbout() {
        const bool enter = Chance(50);
        QTimer::singleShot(0, [enter] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            const auto send = [modal](Qt::Key key) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QCoreApplication::sendEvent(modal->windowHandle(), &press);
            };
            send(Qt::Key_Left);
            send(Qt::Key_F3);
            send(enter ? Qt::Key_Return : Qt::Key_Escape);
        });
        Form().About1->trigger();
        ++aboutBoxes_;
        QVERIFY(!window_->About().isVisible());
    }

    // One action, chosen by weight: mostly the picture, the keys and the mouse.
    void Act() {
        const int roll = Pick(1000);
        if (roll < 250) {
            ClickPicture();
        } else if (roll < 450) {
            Key();
        } else if (roll < 600) {
            MoveMouse();
        } else if (roll < 700) {
            MoveScrollBar();
        } else if (roll < 790) {
            ClickControl();
        } else if (roll < 870) {
            Step();
        } else if (roll < 940) {
            Run();
        } else if (roll < 970) {
            window_->Tap(Qt::Key_Escape);
        } else if (roll < 985) {
            Load();
        } else if (roll < 993) {
            OpenFileMenu();
        } else {
            ShowAbout();
        }
        ++actions_;
        Consistent();
    }

    // Once a pass of a Run loop, and after a Step: a few actions, or at the end the window's
    // closing.
    void OnMessages() {
        ++passes_;
        Consistent();
        if (QTest::currentTestFailed()) {
            stopRequested = true;
            return;
        }
        if (actions_ >= kActions) {
            if (runsNow_ > 0 && !closed_) {
                closed_ = true;
                Form().close();
            }
            return;
        }
        ++nesting_;
        for (int n = 1 + Pick(4); n > 0 && actions_ < kActions && !QTest::currentTestFailed(); --n)
            Act();
        --nesting_;
    }

  private slots:
    void init() {
        window_ = std::make_unique<test::WindowFixture>();
        // Every reading of the counter is a quarter of a 60 Hz slot on, so pacing costs little.
        window_->clock.step = window_->clock.rate / 240;
    }
    void cleanup() { window_.reset(); }

    void randomUseKeepsTheFrontEndConsistent() {
        window_->onMessages = [this] { OnMessages(); };
        window_->Load("ui_probe");
        loaded_ = true;
        while (actions_ < kActions && !QTest::currentTestFailed()) {
            Run();
            if (actions_ < kActions) Act();
        }
        // The last action leaves a run going, or starts one, and the window closes in it.
        while (!closed_ && !QTest::currentTestFailed()) Run();
        if (QTest::currentTestFailed()) return;

        QVERIFY(!Form().isVisible());
        QVERIFY(stopRequested);
        // Every key let go gives its bit back: none is stuck.
        for (Qt::Key key : held_) window_->Key(QEvent::KeyRelease, key);
        QCOMPARE(Controllers.joystick, uint8_t{0xFF});
        QCOMPARE(Controllers.fireButton, uint8_t{0x80});
        QCOMPARE(Controllers.consoleSwitches & 0x03, 0x03);
        for (const QString& message : window_->messages) {
            QVERIFY2(message.startsWith(QStringLiteral("Bad opcode @:")) ||
                         message.startsWith(QStringLiteral("Cannot load ")),
                     qPrintable(message));
        }
        QVERIFY(loadsDuringRun_ > 0);
        QVERIFY(aboutBoxes_ > 0);
        QVERIFY(nestedRuns_ > 0);
        qInfo(
            "%d actions in %d passes; %d loads during a run, %d About boxes, %d nested runs, "
            "%d frames since the last load",
            actions_, passes_, loadsDuringRun_, aboutBoxes_, nestedRuns_, frameCounter);
    }
};

}  // namespace vexmor

VEXMOR_WINDOW_TEST(StressTest);
#include "stress_test.moc"
