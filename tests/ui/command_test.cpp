// The File menu's load command, the keyboard and the About box, driven as a user drives them.
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <array>
#include <memory>

#include "core/cpu/cpu.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/window_test_main.h"

namespace vexmor {

using test::kFrameCountInRam;

class CommandTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::WindowFixture> window_;
    TForm1& Form() { return window_->Form(); }
    QPair<bool, bool> Buttons() const { return window_->Buttons(); }

  private slots:
    void init() { window_ = std::make_unique<test::WindowFixture>(); }
    void cleanup() { window_.reset(); }

    void loadRestartsTheCartridgeAtTheNextFrame() {
        window_->Load("ui_probe");
        QCOMPARE(window_->openDialogs.size(), std::size_t{1});
        window_->RunFrames(5);
        QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{5});

        // Loading the same file again: the next frame starts it from its reset vector.
        window_->Load("ui_probe");
        QCOMPARE(Buttons(), (QPair<bool, bool>(true, false)));
        QCOMPARE(frameCounter, 0);
        QCOMPARE(Form().Edit2->text(), QStringLiteral("0"));
        window_->RunFrames(1);
        QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{1});
        QCOMPARE(Form().Edit2->text(), QStringLiteral("0"));
    }

    QAction* MachineChoice(QMenu* menu, const QString& name) {
        for (QAction* action : menu->actions()) {
            if (action->data().toString() == name) return action;
        }
        return nullptr;
    }

    // The Machine menu: undocumented opcodes at once, the bank scheme at the next load, both
    // remembered by the next window (each fixture keeps its settings in a folder of its own).
    void machineChoicesTakeEffectAndAreRemembered() {
        QVERIFY(MachineChoice(Form().Undocumented1, "stop")->isChecked());
        QVERIFY(MachineChoice(Form().BankScheme1, "auto")->isChecked());
        window_->Load("undoc_startup");
        window_->RunFrames(1);
        QCOMPARE(window_->messages.size(), std::size_t{1});  // Bad opcode @:

        MachineChoice(Form().Undocumented1, "run")->trigger();
        QCOMPARE(UndocumentedOpcodeChoice(), UndocumentedOpcodes::Run);
        window_->Load("undoc_startup");
        window_->RunFrames(3);
        QCOMPARE(AddressSpace[0x80], uint8_t{2});

        window_->Load("bank_f8");
        QCOMPARE(Form().windowTitle(), QStringLiteral("Vexmor Game Analyzer - bank_f8.bin (F8)"));
        emit Form().Machine1->aboutToShow();
        QCOMPARE(Form().BankScheme1->actions().first()->text(), QStringLiteral("auto (F8)"));
        // Auto chose F8 of the schemes that take 8 KB: the tooltip says so and how to force one.
        QCOMPARE(Form().BankScheme1->actions().first()->toolTip(),
                 QStringLiteral("8192 bytes: bank scheme F8 chosen (F8SC, E0, FE, UA, 3F, 3E take "
                                "this size too; force one with --bank-scheme or Machine, Bank "
                                "scheme)"));
        QStringList schemes;
        for (const QAction* action : Form().BankScheme1->actions())
            schemes.append(action->data().toString());
        QCOMPARE(schemes, (QStringList{"auto", "2K", "4K", "CV",   "F8", "F8SC", "E0",   "FE",
                                       "UA",   "FA", "F6", "F6SC", "E7", "F4",   "F4SC", "EF",
                                       "EFSC", "F0", "DF", "DFSC", "BF", "BFSC", "3F",   "3E"}));
        MachineChoice(Form().BankScheme1, "3F")->trigger();
        window_->Load("bank_f8");
        QCOMPARE(Cartridge.scheme, BankScheme::ThreeF);
        QCOMPARE(Form().windowTitle(), QStringLiteral("Vexmor Game Analyzer - bank_f8.bin (3F)"));

        SetUndocumentedOpcodes(UndocumentedOpcodes::Stop);
        TForm1 next;
        QCOMPARE(UndocumentedOpcodeChoice(), UndocumentedOpcodes::Run);
        QVERIFY(MachineChoice(next.Undocumented1, "run")->isChecked());
        QVERIFY(MachineChoice(next.BankScheme1, "3F")->isChecked());
        QVERIFY(!MachineChoice(next.BankScheme1, "auto")->isChecked());

        MachineChoice(Form().Undocumented1, "stop")->trigger();
        QCOMPARE(UndocumentedOpcodeChoice(), UndocumentedOpcodes::Stop);
    }

    void loadDuringARunStopsIt_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("a new cartridge") << false;
    }
    void loadDuringARunStopsIt() {
        QFETCH(bool, cancel);
        window_->Load("ui_probe");
        window_->onMessages = [&] {
            if (frameCounter == 3) {
                window_->openAnswers.push_back(cancel ? QString()
                                                      : test::CartridgePath("ui_probe"));
                Form().Load1->trigger();
            }
        };
        Form().Button1->click();
        window_->onMessages = nullptr;
        QCOMPARE(window_->openDialogs.size(), std::size_t{2});
        if (cancel) {
            // Nothing else changes: the counter goes on at the next Run, without a reset.
            QCOMPARE(Buttons(), (QPair<bool, bool>(true, true)));
            QCOMPARE(frameCounter, 3);
            window_->RunFrames(4);
            QCOMPARE(Form().Edit2->text(), QStringLiteral("3"));
            QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{4});
        } else {
            QCOMPARE(Buttons(), (QPair<bool, bool>(true, false)));
            QCOMPARE(frameCounter, 0);
        }
    }

    void aFileThatCannotBeReadChangesNothing_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << false << QStringLiteral("No such file or directory");
        QTest::newRow("empty") << true << QStringLiteral("the file is empty");
    }
    void aFileThatCannotBeReadChangesNothing() {
        QFETCH(bool, exists);
        QFETCH(QString, reason);
        window_->Load("ui_probe");
        window_->RunFrames(2);
        const std::vector<uint8_t> rom(AddressSpace + kRomStart, AddressSpace + kAddressSpaceSize);
        const CpuRegisters cpu = Cpu;

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("game.bin"));
        if (exists) QFile(path).open(QIODevice::WriteOnly);
        window_->openAnswers.push_back(path);
        Form().Load1->trigger();

        QCOMPARE(window_->messages.size(), 1);
        QVERIFY2(window_->messages[0].contains(path), qPrintable(window_->messages[0]));
        QVERIFY2(window_->messages[0].contains(reason), qPrintable(window_->messages[0]));
        QCOMPARE(Buttons(), (QPair<bool, bool>(true, true)));
        QCOMPARE(frameCounter, 2);
        QCOMPARE(Form().Edit2->text(), QStringLiteral("1"));
        QVERIFY(std::equal(rom.begin(), rom.end(), AddressSpace + kRomStart));
        QCOMPARE(Cpu.PC, cpu.PC);
    }

    void fileMenuStopsARun() {
        window_->Load("ui_probe");
        window_->onMessages = [&] {
            if (frameCounter == 2 && !Form().File1->isVisible()) {
                const QRect title = Form().MainMenu1->actionGeometry(Form().File1->menuAction());
                QTest::mouseClick(Form().MainMenu1, Qt::LeftButton, Qt::NoModifier, title.center());
            }
        };
        Form().Button1->click();
        QCOMPARE(frameCounter, 2);
        QVERIFY(Form().File1->isVisible());
        Form().File1->close();
    }

    void arrowsCtrlAndSwitchesReachTheControllerBytes() {
        Controllers = {0xFF, 0x80, 0x0F};
        window_->Key(QEvent::KeyPress, Qt::Key_Left);
        window_->Key(QEvent::KeyPress, Qt::Key_Right);
        QCOMPARE(Controllers.joystick, uint8_t{0x3F});
        window_->Key(QEvent::KeyRelease, Qt::Key_Left);
        QCOMPARE(Controllers.joystick, uint8_t{0x7F});
        window_->Key(QEvent::KeyRelease, Qt::Key_Right);
        window_->Key(QEvent::KeyPress, Qt::Key_Up);
        window_->Key(QEvent::KeyPress, Qt::Key_Down);
        QCOMPARE(Controllers.joystick, uint8_t{0xCF});
        window_->Key(QEvent::KeyPress, Qt::Key_F1);
        window_->Key(QEvent::KeyPress, Qt::Key_F2);
        QCOMPARE(Controllers.consoleSwitches, uint8_t{0x0C});
        window_->Key(QEvent::KeyRelease, Qt::Key_F1);
        window_->Key(QEvent::KeyRelease, Qt::Key_F2);
        QCOMPARE(Controllers.consoleSwitches, uint8_t{0x0F});
    }

    void eitherCtrlKeyFires_data() {
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<quint32>("virtualKey");
        QTest::newRow("left Ctrl") << 37u << 0xFFE3u;
        QTest::newRow("right Ctrl") << 105u << 0xFFE4u;
    }
    void eitherCtrlKeyFires() {
        QFETCH(quint32, scanCode);
        QFETCH(quint32, virtualKey);
        Controllers.fireButton = 0x80;
        window_->Key(QEvent::KeyPress, Qt::Key_Control, false, scanCode, virtualKey);
        QCOMPARE(Controllers.fireButton, uint8_t{0x00});
        window_->Key(QEvent::KeyRelease, Qt::Key_Control, false, scanCode, virtualKey);
        QCOMPARE(Controllers.fireButton, uint8_t{0x80});
    }

    void heldF3FlipsTheColourSwitchAtEachRepeat() {
        Controllers.consoleSwitches = 0x0F;
        Controllers.joystick = 0xFF;
        const std::array<uint8_t, 4> expected = {0x07, 0x0F, 0x07, 0x0F};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            window_->Key(QEvent::KeyPress, Qt::Key_F3, i > 0);
            if (i > 0) window_->Key(QEvent::KeyRelease, Qt::Key_F3, true);
            QCOMPARE(Controllers.consoleSwitches, expected[i]);
        }
        // A held arrow repeats without effect, and its repeated releases are no release.
        for (int i = 0; i < 3; ++i) {
            window_->Key(QEvent::KeyPress, Qt::Key_Left, i > 0);
            window_->Key(QEvent::KeyRelease, Qt::Key_Left, true);
        }
        QCOMPARE(Controllers.joystick, uint8_t{0xBF});
    }

    void keysStillReachTheFocusedControl() {
        Form().Edit2->setFocus();
        QCOMPARE(QApplication::focusWidget(), Form().Edit2);
        Form().Edit2->setCursorPosition(1);
        Controllers.joystick = 0xFF;
        window_->Tap(Qt::Key_Left);
        QCOMPARE(Form().Edit2->cursorPosition(), 0);
        QCOMPARE(Controllers.joystick, uint8_t{0xFF});  // pressed and released
    }

    void escStopsARunAndRunGoesOn() {
        window_->Load("ui_probe");
        window_->RunFrames(3);  // ended by Esc
        QVERIFY(stopRequested);
        QCOMPARE(frameCounter, 3);
        window_->RunFrames(5);
        QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{5});
    }

    // Run is started by a click on its button, which takes the focus; the first click into the
    // dump, on its text or on its scroll bar, stops the run.
    void firstClickIntoTheDumpStopsARun_data() {
        QTest::addColumn<bool>("scrollBar");
        QTest::newRow("text") << false;
        QTest::newRow("scroll bar") << true;
    }
    void firstClickIntoTheDumpStopsARun() {
        QFETCH(bool, scrollBar);
        window_->Load("ui_probe");
        int clicks = 0;
        window_->onMessages = [&] {
            if (frameCounter == 2 + clicks && clicks < 3) {
                ++clicks;
                QWidget* target = scrollBar
                                      ? static_cast<QWidget*>(Form().Memo1->verticalScrollBar())
                                      : Form().Memo1->viewport();
                QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                                  QPoint(target->width() / 2, target->height() / 2));
            }
            if (frameCounter == 10) window_->Tap(Qt::Key_Escape);
        };
        QTest::mouseClick(Form().Button1, Qt::LeftButton);
        window_->onMessages = nullptr;
        QCOMPARE(clicks, 1);
        QCOMPARE(frameCounter, 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form().Memo1));
    }

    void memoFocusStopsARunAndHandsTheFocusOn() {
        window_->Load("ui_probe");
        window_->onMessages = [&] {
            if (frameCounter == 2) QTest::mouseClick(Form().Memo1->viewport(), Qt::LeftButton);
        };
        Form().Button1->click();
        window_->onMessages = nullptr;
        QCOMPARE(frameCounter, 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form().Memo1));
        // Leaving the memo gives the focus to Run; leaving Run gives it to the counter.
        Form().CheckBox1->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form().Button1));
        Form().CheckBox1->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form().Edit2));
    }

    void arrowsOnTheRunButtonKeepTheRunGoing() {
        // Arrows move the focus on from a button; leaving Run hands it to the frame counter,
        // so the joystick never lands the focus in the dump, which would stop the run.
        window_->Load("ui_probe");
        QWidget* focusAfterArrow = nullptr;
        window_->onMessages = [&] {
            if (frameCounter == 2) {
                QTest::mouseClick(Form().Button1, Qt::LeftButton);  // a second, nested run
            } else if (frameCounter == 3) {
                window_->Tap(Qt::Key_Right);
                focusAfterArrow = QApplication::focusWidget();
            } else if (frameCounter == 6) {
                window_->Tap(Qt::Key_Escape);
            }
        };
        Form().Button1->click();
        QCOMPARE(frameCounter, 6);
        QCOMPARE(focusAfterArrow, static_cast<QWidget*>(Form().Edit2));
    }

    void aboutBoxIsOneModalInstanceClosedByEnter() {
        TAboutBox& about = window_->About();
        QCOMPARE(about.windowTitle(), QStringLiteral("About Vexmor Analyzer"));
        QCOMPARE(about.size(), QSize(331, 250));
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QCOMPARE(about.Panel1->geometry(), QRect(8, 8, 313, 201));
        QCOMPARE(about.ProgramIcon->geometry(), QRect(8, 8, 64, 64));
        QCOMPARE(about.ProductName->text(), QStringLiteral("Vexmor Analyzer"));
        QCOMPARE(about.Version->text(), QStringLiteral("Version 0.01a"));
        QCOMPARE(about.OKButton->geometry(), QRect(127, 220, 75, 25));
        QCOMPARE(about.OKButton->text(), QStringLiteral("OK"));
        QVERIFY(about.OKButton->isDefault());
        QVERIFY(about.Label1->font().bold() && about.Label1->font().italic());
        const QStringList note = about.Note->text().split(QLatin1Char('\n'));
        QCOMPARE(note.size(), 6);
        QCOMPARE(note[0],
                 QStringLiteral("This application is intended as an aid for program developers."));
        QCOMPARE(
            note[1],
            QStringLiteral(" It's current status is that of a proof-of-concept, and in no way "));
        QVERIFY(note[2].startsWith(QStringLiteral("represents a finished application.")));
        QVERIFY(note[4].isEmpty());

        struct Shown {
            QWidget* modal = nullptr;
            bool applicationModal = false;
            QPoint centreOffset;
        };
        std::vector<Shown> shown;
        std::vector<int> results;
        for (int i = 0; i < 2; ++i) {
            QTimer::singleShot(0, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                Shown seen{modal, modal && modal->windowModality() == Qt::ApplicationModal, {}};
                if (modal) {
                    seen.centreOffset =
                        modal->frameGeometry().center() -
                        QGuiApplication::primaryScreen()->availableGeometry().center();
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QCoreApplication::sendEvent(modal->windowHandle(), &enter);
                }
                shown.push_back(seen);
            });
            Form().About1->trigger();
            results.push_back(about.result());
        }
        QCOMPARE(shown.size(), std::size_t{2});
        for (const Shown& seen : shown) {
            QCOMPARE(seen.modal, static_cast<QWidget*>(&about));
            QVERIFY(seen.applicationModal);
            // Centred to within the rounding of two centres and the window frame.
            QVERIFY2(std::abs(seen.centreOffset.x()) <= 3 && std::abs(seen.centreOffset.y()) <= 3,
                     qPrintable(QStringLiteral("%1, %2")
                                    .arg(seen.centreOffset.x())
                                    .arg(seen.centreOffset.y())));
        }
        QCOMPARE(results, (std::vector<int>{1, 1}));
        QVERIFY(!about.isVisible());
    }
};

}  // namespace vexmor

VEXMOR_WINDOW_TEST(CommandTest);
#include "command_test.moc"
