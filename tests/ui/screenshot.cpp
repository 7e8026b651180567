// Renders the main window running a cartridge into a PNG, as the documentation shows it. The
// run goes on for three seconds; on the way the mouse moves onto picture pixel (X, Y), where it
// arms the probe, so the magnifier, the cursor position, the check boxes and the dump all show
// that point when the window is grabbed, between two frames.
//
//   vexmor_ui_screenshot CARTRIDGE OUTPUT.png [X Y]
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "tests/ui/window_fixture.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s CARTRIDGE OUTPUT.png [X Y]\n", argv[0]);
        return 2;
    }
    const int x = argc == 5 ? std::atoi(argv[3]) : 160;
    const int y = argc == 5 ? std::atoi(argv[4]) : 150;
    const QString output = QString::fromLocal8Bit(argv[2]);

    vexmor::test::WindowFixture window;
    window.openAnswers.push_back(QString::fromLocal8Bit(argv[1]));
    window.Form().Load1->trigger();
    bool saved = false;
    window.onMessages = [&] {
        if (vexmor::frameCounter == 120) {
            window.MoveOverPicture(x, y);
            window.ClickPicture(x, y);
        } else if (vexmor::frameCounter == 180 && !saved) {
            saved = window.Form().grab().save(output);
            window.Tap(Qt::Key_Escape);
        }
    };
    window.Form().Button1->click();
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
