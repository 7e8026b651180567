#include "tests/ui/window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QTest>
#include <QWindow>
#include <string>

#include "analysis/dump.h"
#include "core/machine/machine.h"

namespace vexmor::test {

WindowFixture::WindowFixture() {
    PowerOnState();
    PowerOnFrontEnd();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    platform::Platform.readTimeStampCounter = [this] { return clock.Counter(); };
    platform::Platform.sleep = [this](std::chrono::nanoseconds duration) { clock.Sleep(duration); };
    platform::Platform.readSecondsClock = [this] { return clock.Seconds(); };
    platform::Platform.processMessages = [this] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (onMessages) onMessages();
    };
    platform::Platform.showMessage = [this](QWidget*, const QString& text) { messages << text; };
    platform::Platform.executeOpenDialog = [this](platform::OpenDialog& dialog) {
        openDialogs.push_back({dialog.Title, dialog.Filter, dialog.FileName, dialog.InitialDir});
        if (openAnswers.empty()) return false;
        const QString answer = openAnswers.front();
        openAnswers.pop_front();
        if (answer.isEmpty()) return false;
        dialog.FileName = answer;
        return true;
    };
    form_ = std::make_unique<TForm1>();
    about_ = std::make_unique<TAboutBox>();
    AboutBox = about_.get();
    form_->show();
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_.get()))
        qWarning("the main window did not become active");
}

WindowFixture::~WindowFixture() {
    onMessages = nullptr;
    AboutBox = nullptr;
    form_.reset();
    about_.reset();
    platform::Platform = platform::SystemServices();
}

void WindowFixture::Load(std::string_view stem) {
    openAnswers.push_back(CartridgePath(stem));
    form_->Load1->trigger();
}

void WindowFixture::RunFrames(int32_t frames) {
    auto previous = onMessages;
    onMessages = [this, frames, previous] {
        if (previous) previous();
        if (frameCounter >= frames) Tap(Qt::Key_Escape);
    };
    form_->Button1->click();
    onMessages = previous;
}

void WindowFixture::ClickPicture(int x, int y, Qt::MouseButton button) {
    QTest::mouseClick(form_->xmg, button, Qt::NoModifier, QPoint(x, y));
}

namespace {

void SendMove(QWidget* widget, int x, int y) {
    const QPointF local(x, y);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

}  // namespace

void WindowFixture::MoveOverPicture(int x, int y) { SendMove(form_->xmg, x, y); }

void WindowFixture::MoveOverWindow(int x, int y) { SendMove(form_->centralWidget(), x, y); }

void WindowFixture::Key(QEvent::Type type, Qt::Key key, bool autoRepeat, quint32 nativeScanCode,
                        quint32 nativeVirtualKey) {
    QKeyEvent event(type, key, Qt::NoModifier, nativeScanCode, nativeVirtualKey, 0, QString(),
                    autoRepeat);
    QCoreApplication::sendEvent(form_->windowHandle(), &event);
}

void WindowFixture::Tap(Qt::Key key) {
    Key(QEvent::KeyPress, key);
    Key(QEvent::KeyRelease, key);
}

uint8_t WindowFixture::FramePixel(int x, int y) const {
    return form_->xmg->bitmaps[0]->ScanLine(y)[x];
}

QPoint WindowFixture::FindInFrame(uint8_t colour, int firstRow, int lastRow) const {
    for (int y = firstRow; y <= lastRow; ++y)
        for (int x = 0; x < 320; ++x)
            if (FramePixel(x, y) == colour) return {x, y};
    return {-1, -1};
}

QStringList WindowFixture::MemoLines() const {
    return form_->Memo1->toPlainText().split(QLatin1Char('\n'));
}

QString WindowFixture::SaveWindow(const QString& name) {
    QDir().mkpath(QStringLiteral(VEXMOR_TEST_OUTPUT_DIR));
    const QString path = QStringLiteral(VEXMOR_TEST_OUTPUT_DIR "/%1.png").arg(name);
    form_->grab().save(path);
    return path;
}

QString CartridgePath(std::string_view stem) {
    return QStringLiteral(VEXMOR_TEST_CART_DIR "/%1.bin")
        .arg(QString::fromUtf8(stem.data(), static_cast<qsizetype>(stem.size())));
}

QString ExamplePath(std::string_view stem) {
    return QStringLiteral("%1/%2.bin")
        .arg(ExamplesFolder(), QString::fromUtf8(stem.data(), static_cast<qsizetype>(stem.size())));
}

QString ExamplesFolder() { return QStringLiteral(VEXMOR_EXAMPLES_DIR); }

QStringList DumpLines(const uint8_t* pageZero) {
    QStringList lines;
    for (const std::string& line : DumpPageZero(pageZero)) lines << QString::fromStdString(line);
    return lines;
}

}  // namespace vexmor::test
