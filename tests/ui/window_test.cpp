// The main window as start-up leaves it: its layout and captions, its state, the palette and
// the frame-rate scroll bar.
#include <QFontInfo>
#include <QTest>
#include <memory>

#include "core/machine/machine.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/window_test_main.h"

namespace vexmor {

class WindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::WindowFixture> window_;
    TForm1& Form() { return window_->Form(); }

  private slots:
    void init() { window_ = std::make_unique<test::WindowFixture>(); }
    void cleanup() { window_.reset(); }

    void controlsSitWhereTheyWereLaidOut_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QString>("caption");
        const auto row = [](const char* name, int left, int top, int width, int height,
                            const char* caption = "") {
            QTest::newRow(name) << QString::fromLatin1(name) << QRect(left, top, width, height)
                                << QString::fromLatin1(caption);
        };
        row("xmg", 8, 8, 320, 300);
        row("Image1", 352, 8, 80, 80);
        row("Bevel3", 440, 8, 89, 81);
        row("Button1", 448, 16, 75, 25, "&Run");
        row("Button3", 448, 56, 75, 25, "&Step");
        row("Memo1", 352, 96, 177, 161);
        row("Bevel1", 352, 264, 177, 105);
        row("CheckBox1", 360, 272, 73, 17, "Playfield");
        row("CheckBox2", 360, 296, 73, 17, "Ball");
        row("CheckBox3", 360, 320, 73, 17, "Player 0");
        row("CheckBox4", 456, 272, 65, 17, "Missile 0");
        row("CheckBox5", 456, 296, 65, 17, "Player 1");
        row("CheckBox6", 456, 320, 65, 17, "Missile 1");
        row("Label4", 360, 344, 114, 13, "Cursor Position: X 0, Y 0");
        row("Bevel2", 8, 320, 297, 49);
        row("ScrollBar1", 16, 328, 177, 17);
        row("Label3", 56, 352, 96, 13, "Frame Rate: 60 FPS");
        row("Edit2", 216, 328, 73, 21, "0");
        row("Label2", 216, 352, 69, 13, "Frame Counter");
    }
    void controlsSitWhereTheyWereLaidOut() {
        QFETCH(QString, name);
        QFETCH(QRect, bounds);
        QFETCH(QString, caption);
        TForm1& form = Form();
        const std::map<QString, QWidget*> controls = {
            {"xmg", form.xmg},
            {"Image1", form.Image1},
            {"Bevel3", form.Bevel3},
            {"Button1", form.Button1},
            {"Button3", form.Button3},
            {"Memo1", form.Memo1},
            {"Bevel1", form.Bevel1},
            {"CheckBox1", form.CheckBox1},
            {"CheckBox2", form.CheckBox2},
            {"CheckBox3", form.CheckBox3},
            {"CheckBox4", form.CheckBox4},
            {"CheckBox5", form.CheckBox5},
            {"CheckBox6", form.CheckBox6},
            {"Label4", form.Label4},
            {"Bevel2", form.Bevel2},
            {"ScrollBar1", form.ScrollBar1},
            {"Label3", form.Label3},
            {"Edit2", form.Edit2},
            {"Label2", form.Label2},
        };
        QWidget* control = controls.at(name);
        QCOMPARE(control->parentWidget(), form.centralWidget());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // Labels keep their place and height and grow to show the whole caption.
            QCOMPARE(label->pos(), bounds.topLeft());
            QCOMPARE(label->height(), bounds.height());
            QVERIFY(label->width() >= bounds.width());
            QVERIFY(label->width() >= label->sizeHint().width());
            QCOMPARE(label->text(), caption);
        } else {
            QCOMPARE(control->geometry(), bounds);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QCOMPARE(button->text(), caption);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) QCOMPARE(edit->text(), caption);
    }

    void windowMenuAndSettings() {
        TForm1& form = Form();
        QCOMPARE(form.windowTitle(), QStringLiteral("Vexmor Game Analyzer"));
        QCOMPARE(form.centralWidget()->size(), QSize(541, 380));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(form.MainMenu1->geometry().bottom() < form.centralWidget()->geometry().top());

        QCOMPARE(form.File1->title(), QStringLiteral("&File"));
        QCOMPARE(form.Help1->title(), QStringLiteral("&Help"));
        // File: Load, Reload, Examples, the recent files between two separators, Exit.
        QList<QAction*> file = {form.Load1, form.Reload1, form.Examples1->menuAction()};
        const QList<QAction*> actions = form.File1->actions();
        QCOMPARE(actions.mid(0, 3), file);
        QVERIFY(actions[3]->isSeparator());
        for (std::size_t i = 0; i < form.RecentFiles.size(); ++i)
            QCOMPARE(actions[4 + qsizetype(i)], form.RecentFiles[i]);
        QVERIFY(actions[9]->isSeparator());
        QCOMPARE(actions.mid(10), QList<QAction*>{form.Exit1});
        QCOMPARE(form.Help1->actions(), (QList<QAction*>{form.Keys1, form.About1}));
        QCOMPARE(form.Load1->text(), QStringLiteral("&Load"));
        QCOMPARE(form.Reload1->text(), QStringLiteral("&Reload"));
        QCOMPARE(form.Examples1->title(), QStringLiteral("&Examples"));
        QCOMPARE(form.Exit1->text(), QStringLiteral("E&xit"));
        QCOMPARE(form.Keys1->text(), QStringLiteral("&Keys..."));
        QCOMPARE(form.About1->text(), QStringLiteral(".&About..."));
        QCOMPARE(
            form.OpenDialog1->Filter,
            QStringLiteral("Cartridges (*.bin *.a26 *.rom)|*.bin;*.a26;*.rom|All files (*)|*"));

        QCOMPARE(form.ScrollBar1->minimum(), 5);
        QCOMPARE(form.ScrollBar1->maximum(), 150);
        QCOMPARE(form.ScrollBar1->value(), 60);
        QCOMPARE(form.ScrollBar1->pageStep(), 5);
        QVERIFY(form.Memo1->isReadOnly());
        QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(form.Edit2->isReadOnly());
        QCOMPARE(form.xmg->cursor().shape(), Qt::CrossCursor);
        // Controls without a tab stop take the focus only when clicked.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.Button1, form.Button3, form.CheckBox1, form.CheckBox6, form.Edit2})
            QCOMPARE(control->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(form.Memo1->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

        QCOMPARE(form.font().pixelSize(), 11);
        QCOMPARE(form.Memo1->font().pixelSize(), 11);
        QVERIFY(QFontInfo(form.Memo1->font()).fixedPitch());
        QVERIFY(form.KeyPreview);
    }

    void startUpState() {
        TForm1& form = Form();
        QVERIFY(!form.Button1->isEnabled());
        QVERIFY(!form.Button3->isEnabled());
        QVERIFY(!stopRequested);
        QCOMPARE(frameCounter, 0);
        QCOMPARE(form.Label3->text(), QStringLiteral("Frame Rate: 60 FPS"));
        QCOMPARE(frameRate, 60.0);
        // One second of the test's clock, to within the two readings' steps.
        const double rate = static_cast<double>(window_->clock.rate);
        QVERIFY(std::abs(ticksPerSecond - rate) <= 2.0 * static_cast<double>(window_->clock.step));
        QCOMPARE(ticksPerFrame, static_cast<uint32_t>(ticksPerSecond / 60.0));
        QCOMPARE(displayRect, (platform::Rect{0, 0, 320, 300}));

        // The memo shows the dump of the all-zero mirror, in fixed text; the picture the empty
        // frame bitmap.
        QStringList expected = {
            "00 VSYNC    00h  ", "01 VBLANK   00h  ", "02 WSYNC    00h  ", "03 RSYNC    00h  ",
            "04 NUSIZ0   00h  ", "05 NUSIZ1   00h  ", "06 COLUP0   00h  ", "07 COLUP1   00h  ",
            "08 COLUPF   00h  ", "09 COLUBK   00h  ", "0A CTRLPF   00h  ", "0B REFP0    00h  ",
            "0C REFP1    00h  ", "0D PF0      00h  ", "0E PF1      00h  ", "0F PF2      00h  ",
            "10 RESP0    00h  ", "11 RESP1    00h  ", "12 RESM0    00h  ", "13 RESM1    00h  ",
            "14 RESBL    00h  ", "15 AUDC0    00h  ", "16 AUDC1    00h  ", "17 AUDF0    00h  ",
            "18 AUDF1    00h  ", "19 AUDV0    00h  ", "1A AUDV1    00h  ", "1B GRP0     00h  ",
            "1C GRP1     00h  ", "1D ENAM0    00h  ", "1E ENAM1    00h  ", "1F ENABL    00h  ",
            "20 HMP0     00h  ", "21 HMP1     00h  ", "22 HMM0     00h  ", "23 HMM1     00h  ",
            "24 HMBL     00h  ", "25 VDELP0   00h  ", "26 VDELP1   00h  ", "27 VDELBL   00h  ",
            "28 RESMP0   00h  ", "29 RESMP1   00h  ", "2A HMOVE    00h  ", "2B HMCLR    00h  ",
            "2C CXCLR    00h  ", "-------",           "30 CXM0P    00h  ", "31 CXM1P    00h  ",
            "32 CXP0FB   00h  ", "33 CXP1FB   00h  ", "-------",
        };
        for (int ram = 0x80; ram <= 0xFC; ram += 4)
            expected << QString::asprintf("%02X 00 00 00 00", ram);
        QCOMPARE(window_->MemoLines(), expected);
        QCOMPARE(form.xmg->GetCanvas().Pixel(0, 0), qRgb(0x1C, 0x1C, 0x1C));
        QCOMPARE(form.xmg->GetCanvas().Pixel(319, 299), qRgb(0x1C, 0x1C, 0x1C));
        QCOMPARE(form.xmg->bitmaps[2]->Width(), 0);  // the third bitmap is never used
    }

    void paletteShowsEachColourTwice_data() {
        QTest::addColumn<int>("colour");
        QTest::addColumn<uint>("rgb");
        QTest::newRow("00h dark grey, not black") << 0x00 << 0x1C1C1Cu;
        QTest::newRow("01h as 00h") << 0x01 << 0x1C1C1Cu;
        QTest::newRow("0Eh") << 0x0E << 0xFCFCFCu;
        QTest::newRow("0Fh as 0Eh") << 0x0F << 0xFCFCFCu;
        QTest::newRow("1Eh") << 0x1E << 0xFCFC98u;
        QTest::newRow("84h") << 0x84 << 0x6058ECu;
        QTest::newRow("FFh") << 0xFF << 0xFCC880u;
    }
    void paletteShowsEachColourTwice() {
        QFETCH(int, colour);
        QFETCH(uint, rgb);
        TForm1& form = Form();
        const auto index = static_cast<std::size_t>(colour);
        QCOMPARE(form.xmg->paletteData[4 * index + 3], uint8_t{0});
        const QRgb opaque = 0xFF000000u | rgb;
        QCOMPARE(form.xmg->bitmaps[0]->GetPalette()[index], opaque);
        QCOMPARE(form.xmg->bitmaps[1]->GetPalette()[index],
                 form.xmg->bitmaps[0]->GetPalette()[index]);
        // A line written through the row table, as the frame driver writes it, then drawn.
        uint8_t* row = form.xmg->rowTables[0][200];
        row[40] = row[41] = static_cast<uint8_t>(colour);
        form.xmg->GetCanvas().StretchDraw(displayRect, *form.xmg->bitmaps[0]);
        QCOMPARE(form.xmg->GetCanvas().Pixel(41, 99), opaque);
    }

    void scrollBarSetsThePositionPlusOne_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("rate");
        QTest::newRow("61") << 61 << 62;
        QTest::newRow("the left end") << 5 << 6;
        QTest::newRow("the right end") << 150 << 151;
    }
    void scrollBarSetsThePositionPlusOne() {
        QFETCH(int, position);
        QFETCH(int, rate);
        TForm1& form = Form();
        form.ScrollBar1->setValue(position);
        QCOMPARE(frameRate, double(rate));
        QCOMPARE(ticksPerFrame, static_cast<uint32_t>(ticksPerSecond / rate));
        QCOMPARE(form.Label3->text(), QStringLiteral("Frame Rate: %1 FPS").arg(rate));
    }
};

}  // namespace vexmor

VEXMOR_WINDOW_TEST(WindowTest);
#include "window_test.moc"
