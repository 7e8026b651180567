// The services the window takes from the system around it: processing pending window messages,
// the modal message box, the open-file dialog, modal forms, the processor's time-stamp counter
// and the seconds clock, the key codes, component registration, and the application object.
//
// Every service that waits for a person or for time goes through `Platform`, one table of
// replaceable functions, so a test can answer a dialog, count frames on a counter it drives
// itself, or run a step of its own each time messages are processed.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vexmor::platform {

class OpenDialog;

struct Services {
    std::function<uint64_t()> readTimeStampCounter;
    // Gives the processor away for about this long.
    std::function<void(std::chrono::nanoseconds)> sleep;
    std::function<std::time_t()> readSecondsClock;
    std::function<void()> processMessages;
    std::function<void(QWidget* owner, const QString& text)> showMessage;
    // Shows the dialog; true when the user chose a file, which is then in its FileName.
    std::function<bool(OpenDialog& dialog)> executeOpenDialog;
    std::function<int(QDialog& form)> showModal;
};

// The real services: the processor's counter, the C library's clock, the window system's
// message processing and dialogs.
Services SystemServices();
extern Services Platform;

// The analyzer's own settings: the recent files, the palette, the Inspector's place.
QSettings Settings();

uint64_t ReadTimeStampCounter();
void Sleep(std::chrono::nanoseconds duration);
std::time_t ReadSecondsClock();
// Handles every window message that is waiting, then returns.
void ProcessMessages();
// A modal message with an OK button.
void ShowMessage(QWidget* owner, const QString& text);
// Shows a form modally and returns its modal result.
int ShowModal(QDialog& form);

// The forms' font: the nearest sans-serif face to the one the forms were designed with, 11
// pixels high, condensed. The main window and the About box both use it.
QFont FormFont();
// A fixed-pitch face for text whose columns must line up (the dump, the Inspector's tables), as
// high as the forms' font.
QFont MemoFont();

// The dialog library's setting: an Open dialog without an initial directory starts in the
// process's current directory.
extern bool ForceCurrentDirectory;

// An Open dialog. The filter is written as pairs "description|patterns|...".
class OpenDialog : public QObject {
  public:
    explicit OpenDialog(QObject* owner) : QObject(owner) {}
    QString Title;
    QString Filter;
    QString FileName;
    QString InitialDir;
    bool Execute();
};

// The filter of an Open dialog in the file dialog's own notation, one entry per pair.
QStringList DialogFilters(const QString& filter);

// The window system's virtual-key code of a key; 0 for keys this program does not name.
uint16_t VirtualKeyCode(int qtKey);

// Component registration: the classes offered on each page of the component palette.
struct RegisteredComponent {
    QString page;
    QString className;
    std::function<QWidget*(QWidget* owner)> create;
};
void RegisterComponent(const QString& page, const QString& className,
                       std::function<QWidget*(QWidget* owner)> create);
std::vector<RegisteredComponent> ComponentsOnPage(const QString& page);

// Why no window can be opened here, when no display server is named; `isSet` tells whether an
// environment variable is set.
std::optional<std::string> MissingDisplay(const std::function<bool(const char*)>& isSet);

// The application object. An exception that escapes an event handler is shown in the standard
// message and the message loop goes on.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
void ShowException(const std::exception& error);

}  // namespace vexmor::platform
