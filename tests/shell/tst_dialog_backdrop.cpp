#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "app/routes/dialog_overlay.h"
#include "app/routes/navigator.h"
#include "app/routes/snack_bar_host.h"
#include "app/widgets/app_style.h"
#include "support/test_registry.h"

namespace {

// A plain colour that counts its paints.
class BackdropPaintCounter : public QWidget
{
public:
    explicit BackdropPaintCounter(const QColor &colour, QSize hint = QSize(120, 80))
        : m_colour(colour)
        , m_hint(hint)
    {
    }
    QSize sizeHint() const override { return m_hint; }
    void setColour(const QColor &colour)
    {
        m_colour = colour;
        update();
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), m_colour);
    }

private:
    QColor m_colour;
    QSize m_hint;
};

// The colour a person sees at point of the window.
QColor backdropPixelAt(QWidget *host, const QPoint &point)
{
    return host->grab().toImage().pixelColor(point);
}

} // namespace

class TestDialogBackdrop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pageIsNotRepaintedWhileTheDialogRepaints();
    void openingADialogPaintsNothingBeneath();
    void aChangeNotYetPaintedIsInTheBackdrop();
    void whatLiesAboveTheBarrierStaysOutOfItsBackdrop();
    void snapshotFollowsWhatLiesBeneath_data();
    void snapshotFollowsWhatLiesBeneath();
    void snapshotUnderASecondDialogHoldsTheFirst();
    void snackBarIsDrawnAboveTheBackdrop_data();
    void snackBarIsDrawnAboveTheBackdrop();

private:
    QWidget *m_host = nullptr;
    Navigator *m_navigator = nullptr;
    BackdropPaintCounter *m_page = nullptr;
    // A strip at the page's top-left corner, outside any dialog's card.
    BackdropPaintCounter *m_corner = nullptr;
};

void TestDialogBackdrop::init()
{
    m_host = new QWidget;
    m_host->resize(800, 600);
    AppStyle::apply(*m_host);
    m_navigator = new Navigator(m_host);
    m_page = new BackdropPaintCounter(Qt::white);
    m_corner = new BackdropPaintCounter(Qt::blue, QSize(60, 40));
    auto *layout = new QVBoxLayout(m_page);
    layout->addWidget(m_corner, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
    m_navigator->push(m_page);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

void TestDialogBackdrop::cleanup()
{
    delete m_host;
    m_host = nullptr;
}

void TestDialogBackdrop::pageIsNotRepaintedWhileTheDialogRepaints()
{
    auto *content = new BackdropPaintCounter(Qt::red);
    m_navigator->showDialog(content);
    QTRY_VERIFY(content->paints > 0);
    QTest::qWait(20);
    const int pagePaints = m_page->paints;
    const int cornerPaints = m_corner->paints;
    const int contentPaints = content->paints;

    for (int i = 0; i < 3; ++i) {
        content->setColour(i % 2 ? Qt::red : Qt::green);
        QTRY_VERIFY(content->paints > contentPaints + i);
    }
    content->parentWidget()->update(); // the card, shadow and all
    QTest::qWait(20);
    QCOMPARE(m_page->paints, pagePaints);
    QCOMPARE(m_corner->paints, cornerPaints);
}

// The backdrop comes from the window as last drawn: nothing beneath is
// painted again for it, and it shows the page, dimmed.
void TestDialogBackdrop::openingADialogPaintsNothingBeneath()
{
    QTest::qWait(20);
    const int pagePaints = m_page->paints;
    const int cornerPaints = m_corner->paints;
    auto *content = new BackdropPaintCounter(Qt::red);
    m_navigator->showDialog(content);
    QTRY_VERIFY(content->paints > 0);
    QCOMPARE(m_page->paints, pagePaints);
    QCOMPARE(m_corner->paints, cornerPaints);

    const QColor dimmed = backdropPixelAt(m_host, m_corner->mapTo(m_host, m_corner->rect().center()));
    QVERIFY2(dimmed.blue() > 40 && dimmed.red() < 10 && dimmed.green() < 10, qPrintable(dimmed.name()));
}

// A change made just before the dialog opens, not painted yet, is what the
// backdrop shows.
void TestDialogBackdrop::aChangeNotYetPaintedIsInTheBackdrop()
{
    QTest::qWait(20);
    m_corner->setColour(Qt::yellow);
    auto *content = new BackdropPaintCounter(Qt::red);
    m_navigator->showDialog(content);
    QTRY_VERIFY(content->paints > 0);
    const QColor dimmed = backdropPixelAt(m_host, m_corner->mapTo(m_host, m_corner->rect().center()));
    QVERIFY2(dimmed.red() > 40 && dimmed.green() > 40 && dimmed.blue() < 10, qPrintable(dimmed.name()));
}

// A snack bar drawn over the page before a dialog opens lies above the
// barrier, not beneath it: once it goes, the backdrop there is the page's.
void TestDialogBackdrop::whatLiesAboveTheBarrierStaysOutOfItsBackdrop()
{
    SnackBarHost *bars = m_navigator->snackBars();
    m_navigator->showSnackBar(QStringLiteral("aviso"), 10000);
    QVERIFY(bars->isVisible());
    QTest::qWait(50); // drawn into the window
    auto *content = new BackdropPaintCounter(Qt::red);
    m_navigator->showDialog(content);
    QTRY_VERIFY(content->paints > 0);
    const QPoint inBar = bars->mapTo(m_host, QPoint(6, bars->height() / 2));
    bars->dismiss();
    QTRY_VERIFY(!bars->isVisible());
    const QColor page = backdropPixelAt(m_host, QPoint(4, m_host->height() / 2));
    QCOMPARE(backdropPixelAt(m_host, inBar), page);
}

void TestDialogBackdrop::snapshotFollowsWhatLiesBeneath_data()
{
    QTest::addColumn<bool>("resize");
    QTest::newRow("a widget beneath says it changed") << false;
    QTest::newRow("the window is resized") << true;
}

void TestDialogBackdrop::snapshotFollowsWhatLiesBeneath()
{
    QFETCH(bool, resize);
    m_navigator->showDialog(new BackdropPaintCounter(Qt::red));
    const QPoint corner = m_corner->mapTo(m_host, m_corner->rect().center());
    const QColor dimmedBlue = backdropPixelAt(m_host, corner);
    QVERIFY(dimmedBlue != QColor(Qt::blue)); // dimmed

    m_corner->setColour(Qt::yellow);
    QTest::qWait(20);
    // Nothing said so yet: the backdrop still shows the window as it was.
    QCOMPARE(backdropPixelAt(m_host, corner), dimmedBlue);

    if (resize) {
        m_host->resize(900, 650);
        QTRY_COMPARE(m_host->size(), QSize(900, 650));
    } else {
        DialogOverlay::beneathChanged(m_corner);
    }
    const QColor now = backdropPixelAt(m_host, corner);
    QVERIFY2(now != dimmedBlue, qPrintable(now.name()));
    QVERIFY(now.red() > now.blue()); // a dimmed yellow
    if (resize) {
        const QImage shown = m_host->grab().toImage();
        QCOMPARE(shown.size(), QSize(900, 650));
        // The whole of the larger window is dimmed, none of it left blank.
        QCOMPARE(shown.pixelColor(890, 640), backdropPixelAt(m_host, QPoint(780, 580)));
    }
}

void TestDialogBackdrop::snapshotUnderASecondDialogHoldsTheFirst()
{
    auto *first = new BackdropPaintCounter(Qt::green, QSize(500, 400));
    m_navigator->showDialog(first);
    const QPoint inFirst = first->mapTo(m_host, QPoint(10, 10));
    const QColor firstShown = backdropPixelAt(m_host, inFirst);

    auto *second = new BackdropPaintCounter(Qt::red, QSize(100, 60));
    m_navigator->showDialog(second);
    const QColor underSecond = backdropPixelAt(m_host, inFirst);
    QVERIFY(underSecond != firstShown);
    QVERIFY2(underSecond.green() > underSecond.red() && underSecond.green() > underSecond.blue(),
             qPrintable(underSecond.name())); // the first dialog, dimmed once more

    // The first dialog closed under the second: it leaves the snapshot too.
    m_navigator->close(first);
    const QColor afterClose = backdropPixelAt(m_host, inFirst);
    QVERIFY2(afterClose.green() <= afterClose.red() + 1, qPrintable(afterClose.name()));
}

void TestDialogBackdrop::snackBarIsDrawnAboveTheBackdrop_data()
{
    QTest::addColumn<bool>("snackBarFirst");
    QTest::newRow("snack bar shown over an open dialog") << false;
    QTest::newRow("dialog opened under a snack bar") << true;
}

void TestDialogBackdrop::snackBarIsDrawnAboveTheBackdrop()
{
    QFETCH(bool, snackBarFirst);
    SnackBarHost *bars = m_navigator->snackBars();
    if (snackBarFirst)
        m_navigator->showSnackBar(QStringLiteral("aviso"), 10000);
    m_navigator->showDialog(new BackdropPaintCounter(Qt::red));
    if (!snackBarFirst)
        m_navigator->showSnackBar(QStringLiteral("aviso"), 10000);
    QVERIFY(bars->isVisible());

    // What the snack bar paints of itself is what the window shows there, undimmed.
    const QPoint inBar(6, bars->height() / 2);
    const QColor own = bars->grab().toImage().pixelColor(inBar);
    QCOMPARE(backdropPixelAt(m_host, bars->mapTo(m_host, inBar)), own);
    // Closing it leaves the backdrop, not the bar, at that point.
    bars->dismiss();
    QVERIFY(backdropPixelAt(m_host, bars->mapTo(m_host, inBar)) != own);
}

PDV_TEST_MAIN(TestDialogBackdrop)
#include "tst_dialog_backdrop.moc"
