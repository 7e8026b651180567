// Loading a cartridge as a desktop user does it: a load starts a fresh machine and clears every
// view, the title names the file, the Open dialog's filters, File, Reload, the recent files,
// a file dropped on the window, and a cartridge named on the command line.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <vector>

#include "analysis/dump.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/window_test_main.h"

namespace vexmor {

using test::kFrameCountInRam;

namespace {

constexpr QRgb kColour00 = 0xFF1C1C1C;
const QString kProgramName = QStringLiteral("Vexmor Game Analyzer");

}  // namespace

class LoadTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::WindowFixture> window_;
    TForm1& Form() { return window_->Form(); }

    std::vector<uint8_t> Picture() const {
        const TXImage3& picture = *window_->Form().xmg;
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 300; ++y)
            pixels.insert(pixels.end(), picture.bitmaps[0]->ScanLine(y),
                          picture.bitmaps[0]->ScanLine(y) + 320);
        return pixels;
    }

    // Sends a drag of `urls` onto the window and drops it there; true if the window took it.
    bool Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(100, 100);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Form(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Form(), &drop);
        return drop.isAccepted();
    }

  private slots:
    void init() { window_ = std::make_unique<test::WindowFixture>(); }
    void cleanup() { window_.reset(); }

    // The picture a cartridge shows does not depend on what ran before it: ui_bare writes no
    // colour, so after ui_probe's blue, yellow and red it still shows colour 00h alone.
    void aLoadStartsTheMachineAfresh() {
        window_->Load("ui_bare");
        window_->RunFrames(3);
        const std::vector<uint8_t> alone = Picture();
        QVERIFY(std::all_of(alone.begin(), alone.end(), [](uint8_t p) { return p == 0; }));

        window_->Load("ui_probe");
        window_->RunFrames(3);
        QVERIFY(Picture() != alone);
        window_->Load("ui_bare");
        window_->RunFrames(3);
        QVERIFY2(Picture() == alone, qPrintable(window_->SaveWindow(QStringLiteral("afresh"))));
    }

    // Nothing of the cartridge before stays on screen after a load.
    void aLoadClearsEveryView() {
        window_->Load("ui_probe");
        window_->ClickPicture(0, 299);
        const QPoint ball = window_->FindInFrame(0x1E, 10, 30);
        QVERIFY(ball.x() >= 0);
        window_->MoveOverPicture(ball.x(), ball.y());
        window_->ClickPicture(ball.x(), ball.y());
        QVERIFY(Form().CheckBox2->isChecked());
        QVERIFY(Form().Image1->GetCanvas().Pixel(39, 39) != kColour00);
        QCOMPARE(Form().Edit2->text(), QStringLiteral("1"));

        window_->Load("runner_picture");
        const std::vector<uint8_t> picture = Picture();
        QVERIFY(std::all_of(picture.begin(), picture.end(), [](uint8_t p) { return p == 0; }));
        for (const QPoint at : {QPoint(0, 0), ball, QPoint(319, 299)})
            QCOMPARE(Form().xmg->GetCanvas().Pixel(at.x(), at.y()), kColour00);
        for (QCheckBox* box : {Form().CheckBox1, Form().CheckBox2, Form().CheckBox3,
                               Form().CheckBox4, Form().CheckBox5, Form().CheckBox6})
            QVERIFY(!box->isChecked());
        const uint8_t zero[256] = {};
        QStringList dump;
        for (const std::string& line : DumpPageZero(zero)) dump << QString::fromStdString(line);
        QCOMPARE(window_->MemoLines(), dump);
        QCOMPARE(Form().Edit2->text(), QStringLiteral("0"));
        QCOMPARE(Form().Image1->GetCanvas().Pixel(39, 39), kColour00);
    }

    void titleNamesTheLoadedFile() {
        QCOMPARE(Form().windowTitle(), kProgramName);
        window_->Load("ui_probe");
        QCOMPARE(Form().windowTitle(), QStringLiteral("Vexmor Game Analyzer - ui_probe.bin"));
        window_->Load("no_such_cartridge");
        QCOMPARE(window_->messages.size(), 1);
        QCOMPARE(Form().windowTitle(), QStringLiteral("Vexmor Game Analyzer - ui_probe.bin"));
        window_->Load("runner_picture");
        QCOMPARE(Form().windowTitle(), QStringLiteral("Vexmor Game Analyzer - runner_picture.bin"));
    }

    void openDialogOffersCartridgesAndAllFiles() {
        Form().Load1->trigger();
        QCOMPARE(window_->openDialogs.size(), std::size_t{1});
        QCOMPARE(platform::DialogFilters(window_->openDialogs[0].filter),
                 (QStringList{QStringLiteral("Cartridges (*.bin *.a26 *.rom)"),
                              QStringLiteral("All files (*)")}));
    }

    // File, Load opens in the folder of the cartridge loaded last, however it was loaded, and in
    // a later session in the folder of the newest recent cartridge.
    void openDialogStartsInTheFolderOfTheLastCartridge() {
        const QString examples = QFileInfo(test::ExamplesFolder()).canonicalFilePath();
        const QString carts = QFileInfo(test::CartridgePath("ui_probe")).absolutePath();
        QVERIFY(examples != carts);
        Form().ListExamples(test::ExamplesFolder());
        Form().Examples1->actions().constFirst()->trigger();
        Form().Load1->trigger();
        QCOMPARE(window_->openDialogs.back().initialDir, examples);
        window_->Load("ui_probe");
        Form().Load1->trigger();
        QCOMPARE(window_->openDialogs.back().initialDir, carts);
        QCOMPARE(window_->openDialogs.back().fileName, QStringLiteral("ui_probe.bin"));
        TForm1 later;
        later.Load1->trigger();
        QCOMPARE(window_->openDialogs.back().initialDir, carts);
    }

    void reloadLoadsTheSameFileAgain() {
        QVERIFY(!Form().Reload1->isEnabled());
        QCOMPARE(Form().Reload1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        window_->Load("ui_probe");
        QVERIFY(Form().Reload1->isEnabled());
        window_->RunFrames(5);
        QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{5});

        // Ctrl+R during a run stops it and loads the file again: the next frame is its first.
        bool pressed = false;
        window_->onMessages = [&] {
            if (frameCounter == 7 && !pressed) {
                pressed = true;
                QTest::keyClick(Form().windowHandle(), Qt::Key_R, Qt::ControlModifier);
            }
            if (frameCounter == 10) window_->Tap(Qt::Key_Escape);
        };
        Form().Button1->click();
        window_->onMessages = nullptr;
        QCOMPARE(frameCounter, 0);
        QCOMPARE(window_->Buttons(), (QPair<bool, bool>(true, false)));
        QCOMPARE(window_->openDialogs.size(), std::size_t{1});
        window_->RunFrames(1);
        QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{1});
    }

    void fileListsTheLastFiveCartridges() {
        QTemporaryDir folder;
        QStringList paths;
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            paths << folder.filePath(QStringLiteral("%1.bin").arg(QLatin1String(name)));
            QVERIFY(QFile::copy(test::CartridgePath("ui_probe"), paths.last()));
        }
        const auto shown = [this] {
            QStringList files;
            for (const QAction* recent : Form().RecentFiles)
                if (recent->isVisible()) files << recent->data().toString();
            return files;
        };
        QCOMPARE(shown(), QStringList());
        for (const QString& path : paths) {
            window_->openAnswers.push_back(path);
            Form().Load1->trigger();
        }
        window_->openAnswers.push_back(paths[2]);  // loaded again: first, and once
        Form().Load1->trigger();
        const QStringList expected = {paths[2], paths[5], paths[4], paths[3], paths[1]};
        QCOMPARE(shown(), expected);
        QCOMPARE(Form().RecentFiles[0]->text(),
                 QStringLiteral("&1 %1").arg(QDir::toNativeSeparators(paths[2])));

        // Choosing one loads it as File, Load does.
        window_->RunFrames(2);
        Form().RecentFiles[3]->trigger();
        QCOMPARE(Form().windowTitle(), QStringLiteral("Vexmor Game Analyzer - d.bin"));
        QCOMPARE(frameCounter, 0);
        QCOMPARE(shown().first(), paths[3]);

        // A window started later lists the same files.
        TForm1 later;
        QStringList listed;
        for (const QAction* recent : later.RecentFiles)
            if (recent->isVisible()) listed << recent->data().toString();
        QCOMPARE(listed, shown());
    }

    // A FIFO, a device or a folder is refused at once, by name, and no file that failed to load
    // stays in the recent list: here a cartridge replaced by a FIFO after it loaded.
    void onlyRegularFilesLoadAndStayListed() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("game.bin"));
        QVERIFY(QFile::copy(test::CartridgePath("ui_probe"), path));
        QVERIFY(Form().LoadCartridge(path));
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const struct {
            QString file;
            QString reason;
        } cases[] = {
            {path, QStringLiteral("it is a FIFO, not a regular file")},
            {QStringLiteral("/dev/zero"), QStringLiteral("it is a device, not a regular file")},
            {folder.path(), QStringLiteral("Is a directory")},
        };
        for (const auto& c : cases) {
            window_->messages.clear();
            window_->openAnswers.push_back(c.file);
            Form().Load1->trigger();
            QCOMPARE(window_->messages.size(), 1);
            QCOMPARE(window_->messages[0], QStringLiteral("Cannot load %1: %2.")
                                               .arg(QDir::toNativeSeparators(c.file), c.reason));
        }
        for (const QAction* recent : Form().RecentFiles) QVERIFY(!recent->isVisible());
        const TForm1 later;  // reads the list as a new session does
        for (const QAction* recent : later.RecentFiles) QVERIFY(!recent->isVisible());
        QCOMPARE(Form().windowTitle(), QStringLiteral("Vexmor Game Analyzer - game.bin"));
    }

    void aFileDroppedOnTheWindowIsLoaded() {
        QVERIFY(!Drop({QUrl(QStringLiteral("https://example.org/game.bin"))}));
        QCOMPARE(Form().windowTitle(), kProgramName);
        QVERIFY(Drop({QUrl::fromLocalFile(test::CartridgePath("ui_probe"))}));
        QCOMPARE(Form().windowTitle(), QStringLiteral("Vexmor Game Analyzer - ui_probe.bin"));
        QCOMPARE(window_->Buttons(), (QPair<bool, bool>(true, false)));
        window_->RunFrames(2);
        QCOMPARE(AddressSpace[kFrameCountInRam], uint8_t{2});
    }

    void commandLineNamesAtMostOneCartridge_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("cartridge");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("error");
        QTest::newRow("none") << QStringList() << QString() << false << false;
        QTest::newRow("a cartridge") << QStringList{"game.bin"} << "game.bin" << false << false;
        QTest::newRow("help") << QStringList{"--help"} << QString() << true << false;
        QTest::newRow("-h") << QStringList{"-h"} << QString() << true << false;
        QTest::newRow("two") << QStringList{"a.bin", "b.bin"} << "a.bin" << false << true;
        QTest::newRow("unknown option") << QStringList{"--frames"} << QString() << false << true;
    }
    void commandLineNamesAtMostOneCartridge() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, cartridge);
        QFETCH(bool, help);
        QFETCH(bool, error);
        const AnalyzerArguments parsed = ParseAnalyzerArguments(arguments);
        QCOMPARE(parsed.cartridge, cartridge);
        QCOMPARE(parsed.help, help);
        QCOMPARE(!parsed.error.isEmpty(), error);
    }

    // The program loads its command line's cartridge with the load of File, Load: the same
    // message for a file it cannot read, the same state after one it can.
    void commandLineCartridgeIsLoadedAsFileLoadDoes() {
        const QString missing = test::CartridgePath("no_such_cartridge");
        window_->openAnswers.push_back(missing);
        Form().Load1->trigger();
        QVERIFY(!Form().LoadCartridge(missing));
        QCOMPARE(window_->messages.size(), 2);
        QCOMPARE(window_->messages[1], window_->messages[0]);
        QCOMPARE(Form().windowTitle(), kProgramName);
        QVERIFY(!Form().Button1->isEnabled());

        QVERIFY(Form().LoadCartridge(test::CartridgePath("ui_probe")));
        QCOMPARE(Form().windowTitle(), QStringLiteral("Vexmor Game Analyzer - ui_probe.bin"));
        QCOMPARE(window_->Buttons(), (QPair<bool, bool>(true, false)));
        QVERIFY(stopRequested);
    }
};

}  // namespace vexmor

VEXMOR_WINDOW_TEST(LoadTest);
#include "load_test.moc"
