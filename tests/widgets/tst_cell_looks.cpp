/*
 * Checks how the shared row-actions delegate paints a single table cell. It covers status looks
 * (background fill, coloured text and badge) on a selected row, badge padding and placement, and
 * trailing icons drawn after the text. Each test builds a CellFixture and sets roles on its one
 * item. It then grabs the viewport and searches the image for pixels close to a known colour.
 * Matching is approximate through looksNear, so antialiasing and blending don't hide a painted
 * colour.
 */
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <cstdlib>
#include <optional>

#include "app/widgets/icons.h"
#include "app/widgets/record_table_model.h"
#include "app/widgets/row_actions_delegate.h"
#include "support/test_registry.h"

namespace {

// Reference colours set on items and then searched for in grabbed images.
const QColor kLooksRed(0xe5, 0x39, 0x35);
const QColor kLooksGreen(0x2e, 0x7d, 0x32);
const QColor kLooksYellow(0xff, 0xc1, 0x07);

bool looksNear(const QColor &a, const QColor &b)
{
    // The summed absolute channel difference must be under 40. For example, (229,57,53) against
    // (220,60,50) gives 9+3+3=15, which counts as near.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
}

// One cell in a view of its own, painted by the shared delegate.
struct CellFixture {
    QTableView view;
    // A one-row, one-column model, so the cell is the only painted content.
    QStandardItemModel model{1, 1};

    CellFixture()
    {
        model.setItem(0, 0, new QStandardItem);
        // The delegate gets an empty action list, so only the cell's look is painted; the view is
        // its parent.
        view.setItemDelegate(new RowActionsDelegate({}, &view));
        view.setModel(&model);
        view.horizontalHeader()->setStretchLastSection(true);
        // Forty-pixel rows leave room for badge padding above and below the text.
        view.verticalHeader()->setDefaultSectionSize(40);
        // Grid lines are off, so their colour can't be mistaken for a painted look.
        view.setShowGrid(false);
        view.resize(400, 120);
        view.show();
        // A grab before exposure could be unpainted; a failed wait only warns, and the test's own
        // pixel checks then report the problem.
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("view not exposed");
    }

    QModelIndex cell() const { return model.index(0, 0); }
    // ClearAndSelect makes this cell the whole selection, so the selection highlight is painted
    // over it.
    void select() { view.selectionModel()->select(cell(), QItemSelectionModel::ClearAndSelect); }

    QImage shot() const
    {
        // The grab is in device pixels; setting the ratio to 1 and scaling to the viewport's
        // logical size makes image coordinates match visualRect coordinates, so a grab twice the
        // viewport's width on a 2x screen is scaled back down.
        QImage image = view.viewport()->grab().toImage();
        image.setDevicePixelRatio(1);
        return image.scaled(view.viewport()->size());
    }

    // The leftmost x in the cell where a pixel near colour is painted.
    std::optional<int> leftmost(const QColor &colour) const
    {
        const QImage image = shot();
        // The intersection keeps the scan inside the image when the cell rect reaches past it.
        const QRect rect = view.visualRect(cell()) & image.rect();
        // Columns are the outer loop, so the first hit is the leftmost column holding the colour
        // rather than the topmost pixel.
        for (int x = rect.left(); x <= rect.right(); ++x) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                if (looksNear(image.pixelColor(x, y), colour))
                    return x;
            }
        }
        // No pixel in the cell was near the colour.
        return std::nullopt;
    }
};

} // namespace

class TestCellLooks : public QObject
{
    Q_OBJECT
private slots:
    void aStatusLookHoldsOnASelectedRow_data();
    void aStatusLookHoldsOnASelectedRow();
    void aBadgeTakesItsPaddingAndStaysInsideTheCell();
    void trailingIconsComeAfterTheText();
};

void TestCellLooks::aStatusLookHoldsOnASelectedRow_data()
{
    // Each row gives the look to apply, whether the item asks to keep its look when selected, the
    // look's colour, and whether that colour must still be visible on the selected row.
    QTest::addColumn<QString>("look");
    QTest::addColumn<bool>("keeps");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("seen");
    QTest::newRow("a strip's fill") << "fill" << true << kLooksRed << true;
    QTest::newRow("an amount's colour") << "text" << true << kLooksGreen << true;
    QTest::newRow("a badge") << "badge" << true << kLooksRed << true;
    // Other tables keep the plain selection.
    QTest::newRow("a fill without the mark") << "fill" << false << kLooksRed << false;
}

void TestCellLooks::aStatusLookHoldsOnASelectedRow()
{
    QFETCH(QString, look);
    QFETCH(bool, keeps);
    QFETCH(QColor, colour);
    QFETCH(bool, seen);
    CellFixture fixture;
    QStandardItem *item = fixture.model.item(0, 0);
    if (look == QStringLiteral("fill")) {
        item->setData(QBrush(colour), Qt::BackgroundRole);
    } else if (look == QStringLiteral("text")) {
        // The long text at 20-pixel bold paints enough coloured glyph pixels to be found by the
        // search.
        item->setText(QStringLiteral("R$ 888,88 WWWW"));
        item->setData(colour, Qt::ForegroundRole);
        QFont bold = fixture.view.font();
        bold.setBold(true);
        bold.setPixelSize(20);
        item->setFont(bold);
    } else {
        item->setText(QStringLiteral("ABERTO"));
        item->setData(colour, RecordTableRole::BadgeColour);
    }
    // In the last data row this is false, and the highlight must then cover the red fill entirely.
    item->setData(keeps, RecordTableRole::KeepsLookWhenSelected);
    // Selection happens before the grab inside leftmost, which is what puts the look under the
    // highlight.
    fixture.select();
    // Only the presence of the colour is compared, not its position.
    QCOMPARE(fixture.leftmost(colour).has_value(), seen);
}

void TestCellLooks::aBadgeTakesItsPaddingAndStaysInsideTheCell()
{
    CellFixture fixture;
    QStandardItem *item = fixture.model.item(0, 0);
    item->setText(QStringLiteral("FECHADO"));
    item->setData(kLooksRed, RecordTableRole::BadgeColour);
    // Left alignment fixes where the badge box starts, so its left edge can be compared before and
    // after padding.
    item->setData(int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    const QRect rect = fixture.view.visualRect(fixture.cell());
    // The unpadded badge is grabbed first as the baseline.
    const QImage plain = fixture.shot();
    const int middle = rect.center().y();
    // Scans the cell's middle row from left to right and returns the first red x, which is the
    // badge box's left edge, or -1 when none is red.
    const auto firstRedAcross = [&](const QImage &image) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (looksNear(image.pixelColor(x, middle), kLooksRed))
                return x;
        }
        return -1;
    };
    const int left = firstRedAcross(plain);
    // A result of -1 fails here, meaning no badge was found on the middle row.
    QVERIFY(left >= rect.left());
    // A padding of its own keeps the box where it starts and grows it around the text.
    item->setData(QSize(16, 8), RecordTableRole::BadgePadding);
    item->setData(8, RecordTableRole::BadgeRadius);
    const QImage padded = fixture.shot();
    // Padding grows the box around the text without moving its left edge.
    QCOMPARE(firstRedAcross(padded), left);
    const int textHeight = QFontMetrics(fixture.view.font()).height();
    // Red above the text, 8 down from the box's top: the padding down is 8.
    const int top = middle - textHeight / 2 - 8;
    // Sampling 20 pixels in lies past the 8-pixel corner radius, and 3 below top lies in the
    // padding band, which is red only once padding applies.
    QVERIFY(looksNear(padded.pixelColor(left + 20, top + 3), kLooksRed));
    QVERIFY(!looksNear(plain.pixelColor(left + 20, top + 3), kLooksRed));
    // The fill stays off the cell's edges.
    QVERIFY(!looksNear(padded.pixelColor(left + 20, rect.top()), kLooksRed));
}

void TestCellLooks::trailingIconsComeAfterTheText()
{
    CellFixture fixture;
    QStandardItem *item = fixture.model.item(0, 0);
    const QString name = QStringLiteral("Maria");
    item->setText(name);
    // Two 22-pixel icons, one yellow and one green, so each can be located by its own colour.
    item->setData(QVariantList{QVariant::fromValue(Icons::icon(Icons::Glyph::Coin, kLooksYellow, 22)),
                               QVariant::fromValue(Icons::icon(Icons::Glyph::Money, kLooksGreen, 22))},
                  RecordTableRole::TrailingIcons);
    const QRect rect = fixture.view.visualRect(fixture.cell());
    // The estimated end of the text: the cell's left edge plus the name's width in the view's
    // font.
    const int textEnd = rect.left() + QFontMetrics(fixture.view.font()).horizontalAdvance(name);
    const std::optional<int> coin = fixture.leftmost(kLooksYellow);
    const std::optional<int> note = fixture.leftmost(kLooksGreen);
    QVERIFY(coin && note);
    // The first icon must start past the spacing after the text but within 20 pixels of it;
    // failures print the measured gap.
    QVERIFY2(*coin > textEnd + RowActionsDelegate::kIconSpacing, qPrintable(QString::number(*coin - textEnd)));
    QVERIFY2(*coin < textEnd + 20, qPrintable(QString::number(*coin - textEnd)));
    // The second 5 after the first, each drawn at its size.
    QVERIFY2(std::abs(*note - *coin - (22 + RowActionsDelegate::kIconSpacing)) <= 3,
             qPrintable(QString::number(*note - *coin)));
    // The size hint must reserve room for both icons and their spacings, so a column sized from it
    // doesn't clip them.
    QVERIFY(fixture.view.itemDelegate()->sizeHint(QStyleOptionViewItem(), fixture.cell()).width()
            >= 2 * 22 + 2 * RowActionsDelegate::kIconSpacing);
}

PDV_TEST_MAIN(TestCellLooks)
#include "tst_cell_looks.moc"
