// File, Examples and Help, Keys: the demo cartridges that come with the program, found beside
// it wherever it is, and the key table.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "tests/ui/window_fixture.h"
#include "tests/ui/window_test_main.h"

namespace vexmor {

class MenuTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::WindowFixture> window_;
    TForm1& Form() { return window_->Form(); }

  private slots:
    void init() { window_ = std::make_unique<test::WindowFixture>(); }
    void cleanup() { window_.reset(); }

    void examplesAreFoundBesideTheProgram_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("examples");
        QTest::newRow("installed") << "usr/bin"
                                   << "usr/share/vexmor/examples";
        QTest::newRow("built") << "build/ui"
                               << "build/examples";
        QTest::newRow("neither") << "opt/bin" << QString();
    }
    void examplesAreFoundBesideTheProgram() {
        QFETCH(QString, program);
        QFETCH(QString, examples);
        QTemporaryDir root;
        QDir(root.path()).mkpath(program);
        if (!examples.isEmpty()) QDir(root.path()).mkpath(examples);
        const QString expected =
            examples.isEmpty() ? QString() : QDir(root.filePath(examples)).canonicalPath();
        QCOMPARE(FindExamplesFolder(root.filePath(program)), expected);
    }

    void chosenExampleLoadsAsFileLoadDoes() {
        Form().ListExamples(test::ExamplesFolder());
        QStringList names;
        for (const QAction* example : Form().Examples1->actions()) names << example->text();
        QCOMPARE(names, (QStringList{"banks.bin", "castle.bin", "collision.bin", "sprite.bin"}));
        QVERIFY(Form().Examples1->isEnabled());

        Form().Examples1->actions()[1]->trigger();
        QCOMPARE(Form().windowTitle(), QStringLiteral("Vexmor Game Analyzer - castle.bin"));
        QCOMPARE(window_->Buttons(), (QPair<bool, bool>(true, false)));
        QCOMPARE(Form().recentCartridges.value(0), test::ExamplePath("castle"));
        window_->RunFrames(2);
        QCOMPARE(frameCounter, 2);

        Form().ListExamples(QString());
        QVERIFY(Form().Examples1->actions().isEmpty());
        QVERIFY(!Form().Examples1->isEnabled());
    }

    void keysShowTheKeyTable() {
        QStringList shown;
        QString title;
        bool modal = false;
        platform::Platform.showModal = [&](QDialog& box) {
            title = box.windowTitle();
            modal = true;
            for (const QLabel* label : box.findChildren<QLabel*>()) shown << label->text();
            return 1;
        };
        Form().Keys1->trigger();
        QVERIFY(modal);
        QCOMPARE(title, QStringLiteral("Keys"));
        // The console's keys first, then each menu shortcut with its menu item.
        // clang-format off
        const QStringList console = {
            "Arrows",  "Joystick",
            "Ctrl",    "Fire button",
            "F1",      "Game Reset",
            "F2",      "Game Select",
            "F3",      "Colour / black-and-white",
            "W A S D", "Right joystick (up, left, down, right)",
            "Shift",   "Right joystick's fire button",
            "F4",      "Left difficulty A / B (Machine menu shows it)",
            "F5",      "Right difficulty A / B (Machine menu shows it)",
            "Esc",     "Stop a run",
            "F6 / F7 / F8",
                "In the Inspector: step an instruction / a line / a frame",
            "Shift+F6 / F7 / F8",
                "In the Inspector: step back an instruction / a line / a frame",
        };
        // clang-format on
        QCOMPARE(shown.mid(0, console.size()), console);
        const qsizetype reload = shown.indexOf(QStringLiteral("Ctrl+R"));
        QVERIFY(reload >= console.size() && reload % 2 == 0);
        QCOMPARE(shown.value(reload + 1), QStringLiteral("File, Reload"));
    }
};

}  // namespace vexmor

VEXMOR_WINDOW_TEST(MenuTest);
#include "menu_test.moc"
