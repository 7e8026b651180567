// vexmor-analyzer: the window program. It takes no arguments and reads no settings.
#include <cstdio>
#include <cstdlib>

#include "core/machine/machine.h"
#include "ui/about2.h"
#include "ui/mainwindow.h"
#include "ui/platform.h"

int main(int, char** argv) {
    using namespace vexmor;
    if (const auto missing = platform::MissingDisplay(
            [](const char* name) { return std::getenv(name) != nullptr; })) {
        std::fprintf(stderr, "vexmor-analyzer: %s\n", missing->c_str());
        return 1;
    }
    // Qt would read options of its own from the command line; the program has none.
    int argc = 1;
    char* arguments[] = {argv[0], nullptr};
    platform::Application application(argc, arguments);
    try {
        PowerOnState();
        PowerOnFrontEnd();
        TForm1 form;
        TAboutBox about;
        AboutBox = &about;
        form.show();
        const int status = application.exec();
        AboutBox = nullptr;
        return status;
    } catch (const std::exception& error) {
        platform::ShowException(error);
        return 0;
    }
}
