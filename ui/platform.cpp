#include "ui/platform.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <array>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include "frontend/keyboard.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace vexmor::platform {

QSettings Settings() {
    return QSettings(QStringLiteral("vexmor"), QStringLiteral("vexmor-analyzer"));
}

namespace {

uint64_t HardwareTimeStampCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    // Without a time-stamp counter a steady clock in nanoseconds serves: pacing only needs a
    // count of constant rate.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
#endif
}

void ShowMessageBox(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, owner ? owner->window()->windowTitle() : QString(), text,
                    QMessageBox::Ok, owner);
    box.exec();
}

bool ExecuteFileDialog(OpenDialog& dialog) {
    QString directory = dialog.InitialDir;
    if (directory.isEmpty() && ForceCurrentDirectory) directory = QDir::currentPath();
    auto* owner = qobject_cast<QWidget*>(dialog.parent());
    QFileDialog files(owner ? owner->window() : nullptr, dialog.Title, directory);
    files.setFileMode(QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setNameFilters(DialogFilters(dialog.Filter));
    if (!dialog.FileName.isEmpty()) files.selectFile(dialog.FileName);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return false;
    dialog.FileName = files.selectedFiles().constFirst();
    return true;
}

// The keys that this program gives a meaning, by their virtual-key codes.
constexpr std::array<std::pair<int, uint16_t>, 16> KeyCodes = {{
    {Qt::Key_Control, VkControl},
    {Qt::Key_Escape, VkEscape},
    {Qt::Key_Left, VkLeft},
    {Qt::Key_Up, VkUp},
    {Qt::Key_Right, VkRight},
    {Qt::Key_Down, VkDown},
    {Qt::Key_F1, VkF1},
    {Qt::Key_F2, VkF2},
    {Qt::Key_F3, VkF3},
    {Qt::Key_F4, VkF4},
    {Qt::Key_F5, VkF5},
    {Qt::Key_Shift, VkShift},
    {Qt::Key_A, VkA},
    {Qt::Key_D, VkD},
    {Qt::Key_S, VkS},
    {Qt::Key_W, VkW},
}};

std::vector<RegisteredComponent> Registry;

}  // namespace

Services SystemServices() {
    return {
        .readTimeStampCounter = HardwareTimeStampCounter,
        .sleep = [](std::chrono::nanoseconds duration) { std::this_thread::sleep_for(duration); },
        .readSecondsClock = [] { return std::time(nullptr); },
        .processMessages = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); },
        .showMessage = ShowMessageBox,
        .executeOpenDialog = ExecuteFileDialog,
        .showModal = [](QDialog& form) { return form.exec(); },
    };
}

Services Platform = SystemServices();
bool ForceCurrentDirectory = false;

uint64_t ReadTimeStampCounter() { return Platform.readTimeStampCounter(); }
void Sleep(std::chrono::nanoseconds duration) { Platform.sleep(duration); }
std::time_t ReadSecondsClock() { return Platform.readSecondsClock(); }
void ProcessMessages() { Platform.processMessages(); }
void ShowMessage(QWidget* owner, const QString& text) { Platform.showMessage(owner, text); }
int ShowModal(QDialog& form) { return Platform.showModal(form); }

QFont FormFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::Condensed);
    font.setPixelSize(11);
    return font;
}
QFont MemoFont() {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setStretch(QFont::Unstretched);
    font.setPixelSize(11);
    return font;
}
bool OpenDialog::Execute() { return Platform.executeOpenDialog(*this); }

QStringList DialogFilters(const QString& filter) {
    // "VCS ROM FILE (*.bin)|*.bin": a description that already ends with its patterns in
    // parentheses is used as it stands; otherwise the patterns are added in parentheses.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString suffix = QStringLiteral("(%1)").arg(patterns);
        filters << (description.endsWith(suffix, Qt::CaseInsensitive)
                        ? description
                        : QStringLiteral("%1 %2").arg(description, suffix));
    }
    return filters;
}

uint16_t VirtualKeyCode(int qtKey) {
    for (const auto& [key, code] : KeyCodes)
        if (key == qtKey) return code;
    return 0;
}

void RegisterComponent(const QString& page, const QString& className,
                       std::function<QWidget*(QWidget* owner)> create) {
    for (RegisteredComponent& entry : Registry) {
        if (entry.page == page && entry.className == className) {
            entry.create = std::move(create);
            return;
        }
    }
    Registry.push_back({page, className, std::move(create)});
}

std::vector<RegisteredComponent> ComponentsOnPage(const QString& page) {
    std::vector<RegisteredComponent> found;
    for (const RegisteredComponent& entry : Registry)
        if (entry.page == page) found.push_back(entry);
    return found;
}

std::optional<std::string> MissingDisplay(const std::function<bool(const char*)>& isSet) {
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    return "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("unknown exception"));
    }
    return false;
}

void ShowException(const std::exception& error) {
    ShowMessage(QApplication::activeWindow(), QString::fromLocal8Bit(error.what()));
}

}  // namespace vexmor::platform
