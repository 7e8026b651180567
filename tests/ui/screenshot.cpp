// Renders the main window running a cartridge into a PNG, as the documentation shows it. The
// run goes on for three seconds; on the way the mouse moves onto picture pixel (X, Y), where it
// arms the probe, so the magnifier, the cursor position, the check boxes and the dump all show
// that point when the window is grabbed, between two frames.
//
// With --inspector the whole screen is drawn instead, the main window and the Inspector where
// they stand on it: the Inspector opened before the run, "Keep probing" on at (X, Y) from the
// first second, so its strip holds the last 120 frames there when the run stops; the probe
// panel, the provenance and objects tables and the trace are printed as text too.
//
//   vexmor_ui_screenshot [--inspector] CARTRIDGE OUTPUT.png [X Y]
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTableWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/ui/window_fixture.h"
#include "ui/inspector.h"

namespace {

void PrintTable(const QTableWidget& table) {
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << (table.item(row, column) ? table.item(row, column)->text() : QString());
        std::printf("  %s\n", qPrintable(cells.join(QStringLiteral(" | "))));
    }
}

void PrintInspector(const vexmor::TInspector& inspector) {
    std::printf("%s\n%s\n%s\n", qPrintable(inspector.probePoint->text()),
                qPrintable(inspector.probeRegisters->text()),
                qPrintable(inspector.probeInstruction->text()));
    std::printf("Provenance:\n");
    PrintTable(*inspector.provenance);
    std::printf("Objects:\n");
    PrintTable(*inspector.objects);
    std::printf("Frame:\n%s\n", qPrintable(inspector.frameFacts->text()));
}

// The screen with the main window and the Inspector drawn where they stand, without frames.
bool SaveScreen(const vexmor::TForm1& form, const QString& output) {
    const QRect screen = form.screen()->geometry();
    QPixmap picture(screen.size());
    picture.fill(QColor(0x30, 0x38, 0x48));
    QPainter painter(&picture);
    for (const QWidget* window :
         {static_cast<const QWidget*>(&form), static_cast<const QWidget*>(form.Inspector)})
        painter.drawPixmap(window->geometry().topLeft() - screen.topLeft(),
                           const_cast<QWidget*>(window)->grab());
    painter.end();
    return picture.save(output);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool inspector = argc > 1 && std::strcmp(argv[1], "--inspector") == 0;
    if (inspector) {
        --argc;
        ++argv;
    }
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s [--inspector] CARTRIDGE OUTPUT.png [X Y]\n", argv[0]);
        return 2;
    }
    const int x = argc == 5 ? std::atoi(argv[3]) : 160;
    const int y = argc == 5 ? std::atoi(argv[4]) : 150;
    const QString output = QString::fromLocal8Bit(argv[2]);

    vexmor::test::WindowFixture window;
    window.openAnswers.push_back(QString::fromLocal8Bit(argv[1]));
    window.Form().Load1->trigger();
    window.Form().move(0, 0);
    if (inspector) {
        window.Form().Inspector1->trigger();
        window.Form().activateWindow();
    }
    bool saved = false;
    window.onMessages = [&] {
        if (vexmor::frameCounter == (inspector ? 60 : 120)) {
            window.MoveOverPicture(x, y);
            window.ClickPicture(x, y);
            if (inspector) window.Form().Inspector->keepProbing->setChecked(true);
        } else if (vexmor::frameCounter == 180 && !saved) {
            saved = inspector || window.Form().grab().save(output);
            window.Tap(Qt::Key_Escape);
        }
    };
    window.Form().Button1->click();
    if (inspector && saved) {
        QApplication::processEvents();
        saved = SaveScreen(window.Form(), output);
        PrintInspector(*window.Form().Inspector);
    }
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
