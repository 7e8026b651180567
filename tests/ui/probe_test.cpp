// The beam probe and the inspection views: captures by Step and during Run, the check boxes
// and the dump, a probe that never fires, clicks before any load, the cursor label and the
// magnifier.
#include <QTest>
#include <array>
#include <memory>

#include "core/tia/tia.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/window_test_main.h"

namespace vexmor {

namespace {

// Colours of ui_probe's picture.
constexpr uint8_t kBackground = 0x84;
constexpr uint8_t kYellow = 0x1E;      // playfield and ball
constexpr uint8_t kPlayer1Red = 0x46;  // player 1
constexpr QRgb kBackgroundRgb = 0xFF6058EC;
constexpr QRgb kYellowRgb = 0xFFFCFC98;
constexpr QRgb kBlack = 0xFF000000;

}  // namespace

class ProbeTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::WindowFixture> window_;
    TForm1& Form() { return window_->Form(); }

    uint8_t Ticks() {
        uint8_t mask = 0;
        const std::array<QCheckBox*, 6> boxes = {Form().CheckBox1, Form().CheckBox2,
                                                 Form().CheckBox3, Form().CheckBox4,
                                                 Form().CheckBox5, Form().CheckBox6};
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i]->isChecked()) mask = static_cast<uint8_t>(mask | (1u << i));
        return mask;
    }

    // Loads ui_probe and steps its first frame with a click on the bottom row, which arms a
    // probe that never fires.
    void LoadAndShowFirstFrame() {
        window_->Load("ui_probe");
        window_->ClickPicture(0, 299);
    }

  private slots:
    void init() { window_ = std::make_unique<test::WindowFixture>(); }
    void cleanup() { window_.reset(); }

    void dumpOfTheAllZeroMirror() {
        const QStringList lines = window_->MemoLines();
        QCOMPARE(lines.size(), 83);
        QCOMPARE(lines[0], QStringLiteral("00 VSYNC    00h  "));
        QCOMPARE(lines[44], QStringLiteral("2C CXCLR    00h  "));
        QCOMPARE(lines[45], QStringLiteral("-------"));
        QCOMPARE(lines[46], QStringLiteral("30 CXM0P    00h  "));
        QCOMPARE(lines[50], QStringLiteral("-------"));
        QCOMPARE(lines[51], QStringLiteral("80 00 00 00 00"));
        QCOMPARE(lines[82], QStringLiteral("FC 00 00 00 00"));
    }

    void stepTicksTheObjectsAtTheClickedPixel_data() {
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("value");
        QTest::newRow("ball alone")
            << int(kYellow) << 10 << 30 << int(MaskBall) << int(ENABL) << 0x02;
        QTest::newRow("playfield alone")
            << int(kYellow) << 50 << 70 << int(MaskPlayfield) << int(PF1) << 0xFF;
        QTest::newRow("player 1 alone")
            << int(kPlayer1Red) << 90 << 110 << int(MaskPlayer1) << int(GRP1) << 0xFF;
        QTest::newRow("background clears all")
            << int(kBackground) << 130 << 150 << 0 << int(GRP1) << 0x00;
    }
    void stepTicksTheObjectsAtTheClickedPixel() {
        QFETCH(int, colour);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(int, objects);
        QFETCH(int, address);
        QFETCH(int, value);
        LoadAndShowFirstFrame();
        for (QCheckBox* box : {Form().CheckBox1, Form().CheckBox2, Form().CheckBox3,
                               Form().CheckBox4, Form().CheckBox5, Form().CheckBox6})
            box->setChecked(true);
        const QPoint at = window_->FindInFrame(static_cast<uint8_t>(colour), firstRow, lastRow);
        QVERIFY2(at.x() >= 0, qPrintable(window_->SaveWindow(QStringLiteral("probe_picture"))));

        window_->ClickPicture(at.x() + 1, at.y());
        QCOMPARE(frameCounter, 2);
        QCOMPARE(Probe.probeColumn, kProbeDisarmed);
        QCOMPARE(Probe.capturedObjects, uint8_t(objects));
        QCOMPARE(Ticks(), uint8_t(objects));
        QCOMPARE(PageZeroMirror[address], uint8_t(value));
        QCOMPARE(window_->MemoLines(), test::DumpLines(PageZeroMirror));
    }

    void captureDuringRunIsShownByThatPass() {
        LoadAndShowFirstFrame();
        const QPoint ball = window_->FindInFrame(kYellow, 10, 30);
        QVERIFY(ball.x() >= 0);
        int32_t clickedAt = -1;
        bool tickedBeforeCapture = true;
        uint8_t shownByNextPass = 0;
        window_->onMessages = [&] {
            if (frameCounter == 3 && clickedAt < 0) {
                tickedBeforeCapture = Form().CheckBox2->isChecked();
                window_->ClickPicture(ball.x(), ball.y());
                clickedAt = frameCounter;
            } else if (clickedAt > 0 && frameCounter == clickedAt + 1) {
                shownByNextPass = Ticks();
                window_->Tap(Qt::Key_Escape);
            }
        };
        Form().Button1->click();
        QVERIFY(!tickedBeforeCapture);
        QCOMPARE(frameCounter, clickedAt + 1);  // the click only armed the probe
        QCOMPARE(shownByNextPass, uint8_t(MaskBall));
        QCOMPARE(window_->MemoLines(), test::DumpLines(PageZeroMirror));
    }

    void probeOnTheBottomRowNeverFires() {
        LoadAndShowFirstFrame();
        const QPoint ball = window_->FindInFrame(kYellow, 10, 30);
        window_->ClickPicture(ball.x(), ball.y());
        QCOMPARE(Ticks(), uint8_t(MaskBall));
        const QStringList dump = window_->MemoLines();

        window_->ClickPicture(10, 299);
        QCOMPARE(frameCounter, 3);
        QCOMPARE(Probe.probeLine, 0);
        QCOMPARE(Probe.probeColumn, 5);  // still armed
        // Step does not clear the last capture, so it is shown again.
        QCOMPARE(Probe.capturedObjects, uint8_t(MaskBall));
        QCOMPARE(Ticks(), uint8_t(MaskBall));
        QCOMPARE(window_->MemoLines(), dump);
    }

    void beforeAnyLoadAClickOnlyArmsUntilEsc() {
        Controllers.joystick = 0x00;
        window_->ClickPicture(10, 20);
        QCOMPARE(Probe.probeLine, 279);
        QCOMPARE(Probe.probeColumn, 5);
        QCOMPARE(frameCounter, 0);
        QCOMPARE(Controllers.joystick, uint8_t{0x00});

        window_->Tap(Qt::Key_Escape);
        QVERIFY(stopRequested);
        window_->ClickPicture(10, 299);
        QCOMPARE(Controllers.joystick, uint8_t{0xFF});  // the first frame reset the machine
        QCOMPARE(Form().Edit2->text(), QStringLiteral("0"));
        window_->ClickPicture(10, 299);
        QCOMPARE(Form().Edit2->text(), QStringLiteral("1"));
        QVERIFY(!Form().Button1->isEnabled());
        QVERIFY(!Form().Button3->isEnabled());
    }

    void cursorLabelFollowsTheMouse() {
        window_->MoveOverPicture(201, 37);
        QCOMPARE(Form().Label4->text(), QStringLiteral("Cursor Position: X 100, Y 37"));
        QVERIFY(magnifierActive);
        QCOMPARE(mouseX, 201);
        QCOMPARE(mouseY, 37);
        window_->MoveOverPicture(319, 299);
        QCOMPARE(Form().Label4->text(), QStringLiteral("Cursor Position: X 159, Y 299"));
        QVERIFY(Form().Label4->width() >= Form().Label4->sizeHint().width());
        // Off the picture the label and the magnifier keep the last point over it.
        window_->MoveOverWindow(400, 20);
        QVERIFY(magnifierActive);
        QCOMPARE(mouseX, 319);
        QCOMPARE(mouseY, 299);
        QCOMPARE(Form().Label4->text(), QStringLiteral("Cursor Position: X 159, Y 299"));
    }

    // After every frame, from Step, a click on the stopped picture or Run, the magnifier shows
    // that frame at the mouse's last point over the picture, even once the mouse has left it.
    void magnifierShowsEveryFrameAtTheLastPoint_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on the picture") << "click";
        QTest::newRow("Step") << "step";
        QTest::newRow("Run, the mouse gone") << "run";
    }
    void magnifierShowsEveryFrameAtTheLastPoint() {
        QFETCH(QString, how);
        LoadAndShowFirstFrame();
        const QPoint ball = window_->FindInFrame(kYellow, 10, 30);
        QVERIFY(ball.x() >= 0);
        if (how == QLatin1String("step")) window_->RunFrames(frameCounter + 1);  // enables Step
        // A picture that no frame shows, under the mouse.
        TXImage3& picture = *Form().xmg;
        for (int r = 0; r < 300; ++r)
            std::fill_n(picture.rowTables[0][std::size_t(r)], 320, uint8_t{0x0E});
        picture.GetCanvas().Draw(0, 0, *picture.bitmaps[0]);
        window_->MoveOverPicture(ball.x(), ball.y());
        QCOMPARE(Form().Image1->GetCanvas().Pixel(39, 39), QRgb(0xFFFCFCFC));

        if (how == QLatin1String("click")) {
            window_->ClickPicture(ball.x(), ball.y());
        } else if (how == QLatin1String("step")) {
            QTest::mouseClick(Form().Button3, Qt::LeftButton);
        } else {
            window_->MoveOverWindow(400, 20);
            window_->RunFrames(frameCounter + 1);
        }
        QCOMPARE(Form().xmg->GetCanvas().Pixel(ball.x(), ball.y()), kYellowRgb);
        QCOMPARE(Form().Image1->GetCanvas().Pixel(39, 39), kYellowRgb);
    }

    // The boxes show what the probe captured, whatever is clicked.
    void checkBoxesOnlyShow() {
        LoadAndShowFirstFrame();
        const QPoint ball = window_->FindInFrame(kYellow, 10, 30);
        window_->ClickPicture(ball.x(), ball.y());
        QCOMPARE(Ticks(), uint8_t(MaskBall));
        // Each box is clicked once, by the mouse or by the space bar once it has the focus.
        for (QCheckBox* box : {Form().CheckBox1, Form().CheckBox2}) {
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
            QCOMPARE(Ticks(), uint8_t(MaskBall));
        }
        Form().CheckBox6->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Form().CheckBox6, Qt::Key_Space);
        QCOMPARE(Ticks(), uint8_t(MaskBall));
    }

    void magnifierEnlargesThePictureUnderACrosshair_data() {
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<QPoint>("probe");
        QTest::addColumn<uint>("expected");
        // Source pixel mouse - 9 + d * 19 / 80 for magnifier pixel d.
        QTest::newRow("the pixel under the mouse")
            << QPoint(100, 50) << QPoint(39, 39) << uint(kYellowRgb);
        QTest::newRow("its neighbour up left")
            << QPoint(100, 50) << QPoint(37, 37) << uint(kBackgroundRgb);
        QTest::newRow("its neighbour down right")
            << QPoint(100, 50) << QPoint(43, 43) << uint(kBackgroundRgb);
        QTest::newRow("left of the picture") << QPoint(2, 2) << QPoint(29, 29) << uint(kBlack);
        QTest::newRow("the picture's corner")
            << QPoint(2, 2) << QPoint(30, 30) << uint(kBackgroundRgb);
        QTest::newRow("above the picture") << QPoint(2, 2) << QPoint(60, 10) << uint(kBlack);
        QTest::newRow("beyond the right edge")
            << QPoint(318, 298) << QPoint(70, 20) << uint(kBlack);
        QTest::newRow("below the bottom edge")
            << QPoint(318, 298) << QPoint(20, 70) << uint(kBlack);
        QTest::newRow("the far corner")
            << QPoint(318, 298) << QPoint(45, 45) << uint(kBackgroundRgb);
    }
    void magnifierEnlargesThePictureUnderACrosshair() {
        QFETCH(QPoint, mouse);
        QFETCH(QPoint, probe);
        QFETCH(uint, expected);
        window_->Tap(Qt::Key_Escape);  // stopped: the magnifier follows the mouse at once
        TXImage3& picture = *Form().xmg;
        for (int r = 0; r < 300; ++r)
            std::fill_n(picture.rowTables[0][std::size_t(r)], 320, kBackground);
        picture.rowTables[0][299 - 50][100] = kYellow;
        picture.GetCanvas().Draw(0, 0, *picture.bitmaps[0]);

        window_->MoveOverPicture(mouse.x(), mouse.y());
        const platform::Canvas& magnifier = Form().Image1->GetCanvas();
        QCOMPARE(magnifier.Pixel(probe.x(), probe.y()), QRgb(expected));
        for (int i = 0; i < 80; ++i) {
            QCOMPARE(magnifier.Pixel(40, i), kBlack);
            QCOMPARE(magnifier.Pixel(i, 40), kBlack);
        }
    }
};

}  // namespace vexmor

VEXMOR_WINDOW_TEST(ProbeTest);
#include "probe_test.moc"
