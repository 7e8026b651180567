// The Inspector on a laptop's screen of 1366 × 768 (the offscreen platform given that screen):
// it opens inside the screen, beside the main window where there is room and over it where
// there is not, comes back onto the screen from a place saved off it, and fits beside the main
// window with the trace taking most of its room; what a narrow column cuts off is whole in a
// tooltip, and the strip's rows are named.
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "tests/ui/window_fixture.h"
#include "tests/ui/window_test_main.h"
#include "ui/inspector.h"

namespace vexmor {

namespace {

using namespace test::inspector_cart;

QRect ScreenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

const char* Text(const QRect& place) {
    static QByteArray text;
    text = QStringLiteral("%1,%2 %3x%4")
               .arg(place.x())
               .arg(place.y())
               .arg(place.width())
               .arg(place.height())
               .toLatin1();
    return text.constData();
}

// The window's settings, as the program keeps them.
QSettings Settings() {
    return QSettings(QStringLiteral("vexmor"), QStringLiteral("vexmor-analyzer"));
}

}  // namespace

class InspectorScreenTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir settings_;
    std::unique_ptr<test::WindowFixture> window_;
    TForm1& Form() { return window_->Form(); }

    TInspector& Open() {
        Form().Inspector1->trigger();
        if (!Form().Inspector) qFatal("View, Inspector did not open the Inspector");
        return *Form().Inspector;
    }
    void Reopen() {
        delete Form().Inspector;
        Form().Inspector = nullptr;
        Open();
    }

  private slots:
    void initTestCase() {
        QVERIFY(settings_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QCOMPARE(ScreenArea(), QRect(0, 0, 1366, 768));
    }
    void init() {
        window_ = std::make_unique<test::WindowFixture>();
        Settings().clear();
        Form().move(0, 0);
    }
    void cleanup() { window_.reset(); }

    void opensBesideTheMainWindowInsideTheScreen() {
        TInspector& inspector = Open();
        const QRect place = inspector.frameGeometry();
        QVERIFY2(ScreenArea().contains(place), Text(place));
        QVERIFY(!place.intersects(Form().frameGeometry()));
        QVERIFY(place.left() > Form().frameGeometry().right());
        // The trace keeps most of the room: most of the width, more height than the panels
        // below it.
        const QWidget* table = inspector.tracePanel->view;
        QVERIFY(table->width() > inspector.width() / 2);
        QVERIFY(inspector.traceGroup->height() > inspector.probeGroup->height());
    }

    // The main window in the middle leaves no side wide enough: the Inspector goes over it,
    // still inside the screen.
    void overlapsTheMainWindowWhereNoSideHasRoom() {
        Form().move(430, 100);
        TInspector& inspector = Open();
        QVERIFY(ScreenArea().contains(inspector.frameGeometry()));
        QVERIFY(inspector.frameGeometry().intersects(Form().frameGeometry()));
        // On the left where only the left has room.
        Form().move(1366 - Form().frameGeometry().width(), 0);
        delete Form().Inspector;
        Form().Inspector = nullptr;
        Settings().clear();
        Open();
        QVERIFY2(ScreenArea().contains(Form().Inspector->frameGeometry()),
                 Text(Form().Inspector->frameGeometry()));
        QVERIFY(Form().Inspector->frameGeometry().right() < Form().frameGeometry().left());
    }

    void inspectorKeepsItsPlace() {
        // Closed, or still open when the program ends, it comes back where it was.
        const QRect place(600, 40, 760, 700);
        Open().setGeometry(place);
        QCOMPARE(Form().Inspector->geometry(), place);
        Form().Inspector->close();
        Reopen();
        QCOMPARE(Form().Inspector->geometry(), place);
        const QRect moved(560, 30, 790, 720);
        Form().Inspector->setGeometry(moved);
        Reopen();
        QCOMPARE(Form().Inspector->geometry(), moved);
    }

    void aPlaceSavedOffTheScreenComesBackOntoIt() {
        TInspector& inspector = Open();
        inspector.setGeometry(2400, 1500, 800, 600);
        inspector.close();
        Reopen();
        QVERIFY2(ScreenArea().contains(Form().Inspector->frameGeometry()),
                 Text(Form().Inspector->frameGeometry()));
        QCOMPARE(Form().Inspector->size(), QSize(800, 600));
    }

    void fitsBesideTheMainWindowOnALaptopScreen() {
        TInspector& inspector = Open();
        const QSize least = inspector.minimumSizeHint().expandedTo(inspector.minimumSize());
        QCOMPARE(Form().centralWidget()->width(), 541);
        QVERIFY2(Form().frameGeometry().width() + 8 + least.width() <= 1366,
                 qPrintable(QString::number(least.width())));
        QVERIFY2(least.height() <= 768 - 40, qPrintable(QString::number(least.height())));
    }

    // The store/read column, long reasons and facts, and the strip's rows.
    void nothingIsCutOffWithoutAWayToSeeIt() {
        TInspector& inspector = Open();
        window_->Load("ui_inspector");
        for (int frame = 0; frame < 3; ++frame) window_->ClickPicture(0, 299);
        const QPoint player = window_->FindInFrame(kRed, kPlayerBandTop, kPlayerBandBottom);
        QVERIFY(player.x() >= 0);
        window_->ClickPicture(player.x(), player.y());

        QTableView* view = inspector.tracePanel->view;
        const TraceModel& model = *inspector.tracePanel->model;
        const auto store = std::find_if(
            inspector.Trace().begin(), inspector.Trace().end(),
            [](const TracedInstruction& e) { return e.access == TracedAccess::Store; });
        QVERIFY(store != inspector.Trace().end());
        const QModelIndex access =
            model.index(int(store - inspector.Trace().begin()), TraceModel::AccessColumn);
        view->scrollTo(access);
        QVERIFY(view->viewport()->rect().intersects(view->visualRect(access)));
        QCOMPARE(model.data(access, Qt::ToolTipRole), model.data(access, Qt::DisplayRole));
        QVERIFY(!model.data(access, Qt::DisplayRole).toString().isEmpty());

        for (int row = 0; row < inspector.objects->rowCount(); ++row) {
            const QTableWidgetItem* reason = inspector.objects->item(row, 3);
            QCOMPARE(reason->toolTip(), reason->text());
        }
        QCOMPARE(inspector.frameFacts->toolTip(), inspector.frameFacts->text());
        for (int row = 0; row < inspector.provenance->rowCount(); ++row) {
            const QTableWidgetItem* writer = inspector.provenance->item(row, 2);
            if (writer->text() != QStringLiteral("never"))
                QCOMPARE(writer->toolTip(), writer->text());
        }

        const QStringList names = ProbeStrip::RowNames();
        QCOMPARE(names, (QStringList{QStringLiteral("Colour"), QStringLiteral("Playfield"),
                                     QStringLiteral("Ball"), QStringLiteral("Player 0"),
                                     QStringLiteral("Missile 0"), QStringLiteral("Player 1"),
                                     QStringLiteral("Missile 1")}));
        const ProbeStrip& strip = *inspector.strip;
        for (const QString& name : names)
            QVERIFY(strip.fontMetrics().horizontalAdvance(name) < strip.ColumnsLeft());
        QCOMPARE(strip.width(),
                 strip.ColumnsLeft() + int(kProbeHistoryFrames) * ProbeStrip::kColumnWidth);
        QVERIFY(strip.isVisible());
        QCOMPARE(ProbeStrip::RowAt(0), 0);
        QCOMPARE(ProbeStrip::RowAt(ProbeStrip::kColourHeight + 1), 1);
        QCOMPARE(ProbeStrip::RowAt(strip.height() - 1), 6);
    }
};

}  // namespace vexmor

VEXMOR_WINDOW_TEST(InspectorScreenTest);
#include "inspector_screen_test.moc"
