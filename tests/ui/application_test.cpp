// The application object: an exception that escapes an event handler is shown as a message,
// and the message loop goes on.
#include <QTest>
#include <stdexcept>

#include "ui/platform.h"

namespace vexmor {

namespace {

// Throws from its handler of every user event; counts the events it handled.
class Faulty : public QObject {
  public:
    int handled = 0;
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        ++handled;
        if (handled == 1) throw std::runtime_error("the handler failed");
        return true;
    }
};

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    void anExceptionIsShownAndTheLoopGoesOn() {
        QStringList shown;
        platform::Platform.showMessage = [&](QWidget*, const QString& text) { shown << text; };
        Faulty faulty;
        QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(faulty.handled, 2);
        QCOMPARE(shown, QStringList{QStringLiteral("the handler failed")});
        platform::Platform = platform::SystemServices();
    }

    void noDisplayIsSaidInOneLine() {
        const auto none = [](const char*) { return false; };
        const auto only = [](const char* wanted) {
            return [wanted](const char* name) { return qstrcmp(name, wanted) == 0; };
        };
        QVERIFY(platform::MissingDisplay(none).has_value());
        QVERIFY(!platform::MissingDisplay(only("DISPLAY")).has_value());
        QVERIFY(!platform::MissingDisplay(only("WAYLAND_DISPLAY")).has_value());
        QVERIFY(!platform::MissingDisplay(only("QT_QPA_PLATFORM")).has_value());
    }
};

}  // namespace vexmor

int main(int argc, char** argv) {
    vexmor::platform::Application application(argc, argv);
    vexmor::ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "application_test.moc"
