/*
 * Checks VisibilityDetector from outside. Each Stage builds a 200 by 200 window with a 100 by 100
 * detector, placed according to a Scene. The tests compare two things: the fraction
 * visibleFraction computes at once for the watched label, and the value the detector later
 * reports. The data-driven test pairs each scene with its expected fraction. The other two tests
 * check that reports come only after showing, are not repeated while nothing moves, and follow
 * scrolling. Waits allow twice kReportMs for a report, and kReportMs plus 200 ms to prove silence.
 */
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "app/widgets/visibility_detector.h"
#include "support/test_registry.h"

namespace {

// Each value chooses where the detector sits or what hides it; reportsTheVisibleFraction_data
// gives the fraction each should yield.
enum class Scene { FullyVisible, HalfScrolledOut, HalfOutsideWindow, HiddenWindow, HiddenParent, CoveredByOverlay };

// A 200 by 200 window holding a detector around a 100 by 100 area, placed as
// the scene says.
struct Stage {
    QWidget window;
    QWidget *holder = nullptr;
    QScrollArea *scroll = nullptr;
    QLabel *area = nullptr;
    VisibilityDetector *detector = nullptr;

    explicit Stage(Scene scene)
    {
        window.resize(200, 200);
        holder = new QWidget(&window);
        holder->setGeometry(0, 0, 200, 200);
        area = new QLabel(QStringLiteral("CÓDIGO"));
        area->setFixedSize(100, 100);
        // The detector wraps the label first and gets its parent below, by scene.
        detector = new VisibilityDetector(area);
        detector->setFixedSize(100, 100);

        switch (scene) {
        case Scene::HalfScrolledOut: {
            scroll = new QScrollArea(holder);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The viewport is 100 high over 300 of content, so the scroll range is 0 to 200, and
            // the values 50 and 100 used later stay inside it.
            scroll->setGeometry(0, 0, 100, 100);
            auto *content = new QWidget;
            content->resize(100, 300);
            detector->setParent(content);
            detector->move(0, 0);
            scroll->setWidget(content);
            break;
        }
        case Scene::HalfOutsideWindow:
            detector->setParent(holder);
            // At x 150 in a 200-wide holder, 50 of the detector's 100 columns fall inside the
            // window, giving 0.5.
            detector->move(150, 0);
            break;
        default:
            detector->setParent(holder);
            detector->move(0, 0);
            break;
        }
        window.show();
        // Scrolling by 50 leaves content rows 50 to 150 in view, so the detector's rows 0 to 100
        // are half shown.
        if (scene == Scene::HalfScrolledOut)
            scroll->verticalScrollBar()->setValue(50);
        // Hiding comes after show, so the detector has been shown once before it turns invisible.
        if (scene == Scene::HiddenWindow)
            window.hide();
        if (scene == Scene::HiddenParent)
            holder->hide();
        if (scene == Scene::CoveredByOverlay) {
            // A dialog's backdrop over the whole window.
            auto *overlay = new QWidget(&window);
            overlay->setGeometry(window.rect());
            overlay->setAutoFillBackground(true);
            overlay->show();
            overlay->raise();
        }
    }
};

} // namespace

// Lets Scene be stored in a test data column and read back with QFETCH.
Q_DECLARE_METATYPE(Scene)

class TestVisibilityDetector : public QObject
{
    Q_OBJECT
private slots:
    void reportsTheVisibleFraction_data();
    void reportsTheVisibleFraction();
    void firstReportAfterShownThenOnlyChanges();
    void nothingReportedBeforeShown();
};

void TestVisibilityDetector::reportsTheVisibleFraction_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<double>("fraction");
    QTest::newRow("fully visible") << Scene::FullyVisible << 1.0;
    QTest::newRow("half scrolled out of a clipping parent") << Scene::HalfScrolledOut << 0.5;
    QTest::newRow("half outside the window") << Scene::HalfOutsideWindow << 0.5;
    QTest::newRow("hidden window") << Scene::HiddenWindow << 0.0;
    QTest::newRow("hidden parent") << Scene::HiddenParent << 0.0;
    // Expecting 1.0 here means a sibling painted on top does not lower the fraction.
    QTest::newRow("covered by an overlay") << Scene::CoveredByOverlay << 1.0;
}

void TestVisibilityDetector::reportsTheVisibleFraction()
{
    QFETCH(Scene, scene);
    QFETCH(double, fraction);
    Stage stage(scene);
    // The spy starts after the stage is built, so it sees only reports sent from now on.
    QSignalSpy reports(stage.detector, &VisibilityDetector::visibilityChanged);

    QCOMPARE(VisibilityDetector::visibleFraction(stage.area), fraction);
    if (scene == Scene::HiddenWindow || scene == Scene::HiddenParent) {
        // Shown once, then hidden: the next report says so.
        QTRY_VERIFY(stage.detector->reported().has_value());
    } else {
        // The first report after showing must arrive within two report periods.
        QVERIFY(reports.wait(2 * VisibilityDetector::kReportMs));
    }
    // Dereferencing holds because each branch above has already required a report.
    QCOMPARE(*stage.detector->reported(), fraction);
}

void TestVisibilityDetector::firstReportAfterShownThenOnlyChanges()
{
    Stage stage(Scene::HalfScrolledOut);
    QSignalSpy reports(stage.detector, &VisibilityDetector::visibilityChanged);
    QVERIFY(reports.wait(2 * VisibilityDetector::kReportMs));
    QCOMPARE(reports.takeFirst().at(0).toDouble(), 0.5);

    // Nothing changed: the next gathering stays quiet.
    QVERIFY(!reports.wait(VisibilityDetector::kReportMs + 200));

    // At 100 the viewport shows content rows 100 to 200, past the detector's rows 0 to 100, so
    // 0.0.
    stage.scroll->verticalScrollBar()->setValue(100);
    QVERIFY(reports.wait(2 * VisibilityDetector::kReportMs));
    QCOMPARE(reports.takeFirst().at(0).toDouble(), 0.0);

    // At 0 the viewport shows rows 0 to 100, the whole detector.
    stage.scroll->verticalScrollBar()->setValue(0);
    QVERIFY(reports.wait(2 * VisibilityDetector::kReportMs));
    QCOMPARE(reports.takeFirst().at(0).toDouble(), 1.0);
}

void TestVisibilityDetector::nothingReportedBeforeShown()
{
    // Never shown, so no report may come within a period plus margin, and reported() stays empty.
    VisibilityDetector detector(new QLabel);
    QSignalSpy reports(&detector, &VisibilityDetector::visibilityChanged);
    QVERIFY(!reports.wait(VisibilityDetector::kReportMs + 200));
    QVERIFY(!detector.reported().has_value());
}

PDV_TEST_MAIN(TestVisibilityDetector)
#include "tst_visibility_detector.moc"
