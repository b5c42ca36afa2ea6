/*
 * Tests a placeholder bar painted in a colour that pulses between two greys while it is visible,
 * and that gives its place to other content after a delay. The colour cases pause the animation
 * and set its time by hand, so each reading is fixed; the other cases let the event loop run and
 * then poll or wait.
 */
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "app/widgets/pulsing_placeholder.h"
#include "support/test_registry.h"

class TestPulsingPlaceholder : public QObject
{
    Q_OBJECT
private slots:
    void pulsesBetweenTheTwoGreys_data();
    void pulsesBetweenTheTwoGreys();
    void pulsesWhileShown();
    void givesWayToTheContent();
    void goneBeforeItsTimeSwapsNothing();
};

void TestPulsingPlaceholder::pulsesBetweenTheTwoGreys_data()
{
    QTest::addColumn<int>("atMs");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("start") << 0 << QColor(0xE0, 0xE0, 0xE0);
    // Half a pulse gives the midpoint of the two greys: (0xE0 + 0xF5) / 2 is 234.5, which lands
    // near 0xEA, hence the one-step tolerance in the check below.
    QTest::newRow("midway") << PulsingPlaceholder::kPulseMs / 2 << QColor(0xEA, 0xEA, 0xEA);
    QTest::newRow("lightest") << PulsingPlaceholder::kPulseMs << QColor(0xF5, 0xF5, 0xF5);
    // One millisecond before two pulses the colour is back at the start, so each cycle runs out to
    // the lighter grey and then back.
    QTest::newRow("back again") << 2 * PulsingPlaceholder::kPulseMs - 1 << QColor(0xE0, 0xE0, 0xE0);
}

void TestPulsingPlaceholder::pulsesBetweenTheTwoGreys()
{
    QFETCH(int, atMs);
    QFETCH(QColor, colour);
    PulsingPlaceholder bar;
    bar.resize(80, 16);
    bar.show();
    // Paused first, so the running timer cannot move the time between setting it and reading the
    // colour.
    bar.animation().pause();
    bar.animation().setCurrentTime(atMs);
    const QColor now = bar.color();
    QVERIFY2(qAbs(now.red() - colour.red()) <= 1 && now.red() == now.green() && now.green() == now.blue(),
             qPrintable(now.name()));
    // What is drawn is that colour, in a bar with rounded ends.
    const QImage shot = bar.grab().toImage();
    QCOMPARE(shot.pixelColor(40, 8), now);
    // The corner pixel lies outside the rounded end, so it is not painted in the current colour.
    QVERIFY(shot.pixelColor(0, 0) != now);
}

void TestPulsingPlaceholder::pulsesWhileShown()
{
    QWidget screen;
    auto *bar = new PulsingPlaceholder(&screen);
    QCOMPARE(bar->animation().state(), QAbstractAnimation::Stopped);
    screen.show();
    QCOMPARE(bar->animation().state(), QAbstractAnimation::Running);
    const QColor first = bar->animation().currentValue().value<QColor>();
    QTRY_VERIFY(bar->animation().currentValue().value<QColor>() != first);
    screen.hide();
    // Hiding pauses the animation rather than stopping it.
    QCOMPARE(bar->animation().state(), QAbstractAnimation::Paused);
}

void TestPulsingPlaceholder::givesWayToTheContent()
{
    QWidget screen;
    auto *layout = new QVBoxLayout(&screen);
    QPointer<PulsingPlaceholder> bar = new PulsingPlaceholder;
    layout->addWidget(bar);
    screen.show();
    QPointer<QWidget> content;
    bar->showFor(1000, [&] {
        content = new QWidget;
        content->setObjectName(QStringLiteral("tiles"));
        layout->addWidget(content);
    });
    QVERIFY(!content);
    QTRY_VERIFY(content);
    QTRY_VERIFY(!bar);
    QCOMPARE(screen.findChild<QWidget *>(QStringLiteral("tiles")), content.data());
}

void TestPulsingPlaceholder::goneBeforeItsTimeSwapsNothing()
{
    bool swapped = false;
    {
        PulsingPlaceholder bar;
        bar.showFor(50, [&] { swapped = true; });
    }
    // The bar was destroyed at the end of the block above, before its 50 ms delay ran out; waiting
    // three times that long must pass with no swap.
    QTest::qWait(150);
    QVERIFY(!swapped);
}

PDV_TEST_MAIN(TestPulsingPlaceholder)
#include "tst_pulsing_placeholder.moc"
