// Run, Step and frame pacing: the buttons' states, the frame counter, the reset on the first
// frame after a load, passes per second on the test's own counter, the bad-opcode message, and
// closing the window while frames run.
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "tests/ui/window_fixture.h"
#include "tests/ui/window_test_main.h"

namespace vexmor {

using test::kFrameCountInRam;

class RunTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::WindowFixture> window_;
    TForm1& Form() { return window_->Form(); }
    QPair<bool, bool> Buttons() const { return window_->Buttons(); }

  private slots:
    void init() { window_ = std::make_unique<test::WindowFixture>(); }
    void cleanup() { window_.reset(); }

    void buttonsFollowLoadRunStopAndStep() {
        using State = QPair<bool, bool>;
        QCOMPARE(Buttons(), State(false, false));
        window_->Load("ui_probe");
        QCOMPARE(Buttons(), State(true, false));
        window_->ClickPicture(10, 299);  // a Step from the picture changes neither button
        QCOMPARE(Buttons(), State(true, false));
        QCOMPARE(frameCounter, 1);

        State whileRunning(false, false);
        window_->onMessages = [&] { whileRunning = Buttons(); };
        window_->RunFrames(3);
        QCOMPARE(whileRunning, State(true, true));
        QCOMPARE(Buttons(), State(true, true));
        Form().Button3->click();
        QCOMPARE(Buttons(), State(true, true));
        window_->Load("ui_probe");
        QCOMPARE(Buttons(), State(true, false));
        QCOMPARE(Form().Edit2->text(), QStringLiteral("0"));
    }

    void counterShowsFramesDoneBeforeThisOne() {
        window_->Load("ui_probe");
        Controllers.joystick = 0x00;
        QStringList shown;
        window_->onMessages = [&] { shown << Form().Edit2->text(); };
        window_->RunFrames(4);
        QCOMPARE(shown, (QStringList{"0", "1", "2", "3"}));
        QCOMPARE(frameCounter, 4);
        QCOMPARE(Controllers.joystick, uint8_t{0xFF});  // the first Run reset the machine
        QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{4});

        // Run again continues where the machine stands; Step goes on counting.
        shown.clear();
        window_->RunFrames(6);
        QCOMPARE(shown, (QStringList{"4", "5"}));
        QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{6});
        Form().Button3->click();
        QCOMPARE(Form().Edit2->text(), QStringLiteral("6"));
        QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{7});
    }

    void stepAfterLoadResetsAndCountsFromZero() {
        window_->Load("ui_probe");
        Controllers.joystick = 0x00;
        window_->ClickPicture(0, 299);
        QCOMPARE(Form().Edit2->text(), QStringLiteral("0"));
        QCOMPARE(Controllers.joystick, uint8_t{0xFF});
        QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{1});
        window_->ClickPicture(0, 299);
        QCOMPARE(Form().Edit2->text(), QStringLiteral("1"));
        QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{2});
    }

    void passesPerSecondFollowTheRate_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("rate");
        QTest::newRow("untouched") << 60 << 60;
        QTest::newRow("moved to 61") << 61 << 62;
        QTest::newRow("moved to 20") << 20 << 21;
    }
    void passesPerSecondFollowTheRate() {
        QFETCH(int, position);
        QFETCH(int, rate);
        if (position != 60) Form().ScrollBar1->setValue(position);
        window_->Load("ui_probe");
        // Two seconds of the test's counter; the first pass that starts after them presses Esc.
        constexpr int kSeconds = 2;
        const uint64_t end = window_->clock.ticks + kSeconds * window_->clock.rate;
        window_->onMessages = [&] {
            if (FrameTimer.start >= end) window_->Tap(Qt::Key_Escape);
        };
        Form().Button1->click();
        const int32_t passes = frameCounter - 1;
        QVERIFY2(std::abs(passes - kSeconds * rate) <= 1,
                 qPrintable(QStringLiteral("%1 passes in %2 s").arg(passes).arg(kSeconds)));
    }

    void aPassLongerThanItsSlotIsNotPaced() {
        window_->Load("ui_probe");
        window_->clock.step = ticksPerFrame + 1;  // every reading is a whole slot later
        const uint64_t before = window_->clock.counterReads;
        window_->RunFrames(10);
        QCOMPARE(window_->clock.counterReads - before, uint64_t{2 * 10});
    }

    void badOpcodeIsReportedAndEndsTheRun() {
        window_->Load("ui_bad_opcode");
        window_->RunFrames(100);
        // Frames 0 and 1 ran whole; frame 2 met the opcode, was shown, and ended the run.
        QCOMPARE(window_->messages, QStringList{QStringLiteral("Bad opcode @:1234 (F234)")});
        QCOMPARE(frameCounter, 3);
        QCOMPARE(Form().Edit2->text(), QStringLiteral("2"));
        QCOMPARE(lastRunStatus, 2);
        QVERIFY(stopRequested);
        QCOMPARE(Buttons(), (QPair<bool, bool>(true, true)));

        // PC stays on the opcode: each Step meets it again.
        Form().Button3->click();
        QCOMPARE(window_->messages.size(), 2);
        QCOMPARE(window_->messages.last(), QStringLiteral("Bad opcode @:1234 (F234)"));
        QCOMPARE(Form().Edit2->text(), QStringLiteral("3"));
    }

    void closingDuringARunEndsBothNestedLoops_data() {
        QTest::addColumn<bool>("byExitMenu");
        QTest::newRow("system menu") << false;
        QTest::newRow("File, Exit") << true;
    }
    void closingDuringARunEndsBothNestedLoops() {
        QFETCH(bool, byExitMenu);
        window_->Load("ui_probe");
        int32_t innerReturnedAt = -1;
        bool closed = false;
        window_->onMessages = [&] {
            if (frameCounter == 2 && innerReturnedAt < 0) {
                innerReturnedAt = 0;
                Form().Button1->click();  // a second loop, nested in this pass
                innerReturnedAt = frameCounter;
            } else if (frameCounter == 5 && !closed) {
                closed = true;
                if (byExitMenu)
                    Form().Exit1->trigger();
                else
                    Form().windowHandle()->close();
            }
        };
        Form().Button1->click();
        QCOMPARE(innerReturnedAt, 5);
        QCOMPARE(frameCounter, 5);  // the outer loop ran no further pass
        QVERIFY(!Form().isVisible());
        QVERIFY(stopRequested);
    }

    void programEndsWithStatusZeroWhenClosedWhileRunning() {
        // The whole application: its message loop starts the run, the run closes the window,
        // and the loop returns once the run has ended.
        window_->Load("ui_probe");
        bool closed = false;
        window_->onMessages = [&] {
            if (frameCounter == 3 && !closed) {
                closed = true;
                Form().Exit1->trigger();
            }
        };
        QTimer::singleShot(0, Form().Button1, &QPushButton::click);
        const int status = QApplication::exec();
        QCOMPARE(status, 0);
        QCOMPARE(frameCounter, 3);
        QVERIFY(!Form().isVisible());
    }
};

}  // namespace vexmor

VEXMOR_WINDOW_TEST(RunTest);
#include "run_test.moc"
