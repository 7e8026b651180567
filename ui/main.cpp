// vexmor-analyzer [CARTRIDGE]: the window program. A cartridge named on the command line is
// loaded at start as File, Load loads it; the program reads no other option.
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "core/machine/machine.h"
#include "ui/about2.h"
#include "ui/mainwindow.h"
#include "ui/platform.h"

int main(int argc, char** argv) {
    using namespace vexmor;
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const AnalyzerArguments parsed = ParseAnalyzerArguments(arguments);
    if (parsed.help || !parsed.error.isEmpty()) {
        if (!parsed.error.isEmpty())
            std::fprintf(stderr, "vexmor-analyzer: %s\n", qPrintable(parsed.error));
        std::fputs(qPrintable(AnalyzerUsage()), parsed.help ? stdout : stderr);
        return parsed.help ? 0 : 2;
    }
    if (const auto missing = platform::MissingDisplay(
            [](const char* name) { return std::getenv(name) != nullptr; })) {
        std::fprintf(stderr, "vexmor-analyzer: %s\n", missing->c_str());
        return 1;
    }
    // Qt would read options of its own from the command line; the program has none.
    int qtArgc = 1;
    char* qtArguments[] = {argv[0], nullptr};
    platform::Application application(qtArgc, qtArguments);
    try {
        PowerOnState();
        PowerOnFrontEnd();
        TForm1 form;
        TAboutBox about;
        AboutBox = &about;
        form.show();
        if (!parsed.cartridge.isEmpty()) form.LoadCartridge(parsed.cartridge);
        const int status = application.exec();
        AboutBox = nullptr;
        return status;
    } catch (const std::exception& error) {
        platform::ShowException(error);
        return 0;
    }
}
