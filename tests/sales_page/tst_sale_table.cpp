/*
 * Checks the sale table widget and its row model against sales built from short letter strings.
 * saleOf turns a string into SaleRows, and shown flattens what a table displays into lines that
 * two tables can be compared by: each cell's text, bold flag, alignment and painted buttons. Each
 * test drives a SaleTable through setRows, or a bare SaleRowsModel through showRows, and checks
 * one result. The results are what is shown, which buttons appear and which requests they emit,
 * which model signals fire, which row scrolls into sight, and how the selected row and the
 * quantity column are drawn.
 */
#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QFont>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>

#include "app/views/sales/sale_rows_model.h"
#include "app/views/sales/sale_table.h"
#include "app/widgets/app_style.h"
#include "app/widgets/row_actions_delegate.h"
#include "support/test_registry.h"

namespace {

// A sale written as one letter a row: P product, S service, W weighed
// product, C combo. The same letter in the same place is the same item.
SaleRows saleOf(const QString &kinds)
{
    SaleRows sale;
    for (int i = 0; i < kinds.size(); ++i) {
        const QChar kind = kinds.at(i);
        // The id mixes the position with the letter's code, so a letter keeps its id only at its
        // own index: "PS" gives P at 0 the id 100 + 80 = 180 and S at 1 the id 200 + 83 = 283,
        // while "SP" gives both other ids.
        const qint64 id = 100 * (i + 1) + kind.unicode();
        const QString name = QStringLiteral("%1 %2").arg(kind).arg(i);
        // Each kind gets fixed arguments. A product's quantity is its index plus one, a weighed
        // product's is 0.125 times its index plus one (W at index 2 holds 0.375), and only the
        // combo passes a list of components.
        if (kind == u'P')
            sale.addRow(name, 1 + i, 10.5, id, QStringLiteral("Product"), 50, false, std::nullopt);
        else if (kind == u'S')
            sale.addRow(name, 2, 40, id, QStringLiteral("Service"), 0, false, std::nullopt);
        else if (kind == u'W')
            sale.addRow(name, 0.125 * (i + 1), 9.99, id, QStringLiteral("Product"), 5, true, std::nullopt);
        else
            sale.addRow(name, 1, 55, id, QStringLiteral("Combo"), 10, false, QList<ComboComponent>{ComboComponent{}});
    }
    return sale;
}

// The actions whose buttons are painted in a cell.
QStringList paintedIn(const SaleTable &view, int row, int column)
{
    QStringList painted;
    // An action counts as painted in the cell when the delegate gives it a non-empty rect there;
    // it is written as "id/name" so both the action and its label take part in the comparison.
    for (const RowAction &action : view.delegate()->actions()) {
        if (!view.delegate()->actionRect(view.table()->model()->index(row, column), action.id).isEmpty())
            painted << action.id + u'/' + action.name;
    }
    return painted;
}

// Everything the table shows: each cell's text, weight and alignment, and
// the buttons painted in it.
QStringList shown(const SaleTable &view)
{
    QStringList lines;
    const QAbstractItemModel *model = view.table()->model();
    lines << QStringLiteral("rows %1").arg(model->rowCount());
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            QString line = QStringLiteral("%1,%2:").arg(row).arg(column);
            const QModelIndex cellIndex = model->index(row, column);
            // Alignment is written as its integer flags and bold only when the font role says so,
            // so a cell whose font or alignment differs from a fresh table's shows up in the
            // comparison.
            line += cellIndex.data().toString()
                    + (cellIndex.data(Qt::FontRole).value<QFont>().bold() ? QStringLiteral(" bold") : QString())
                    + QStringLiteral(" align %1").arg(cellIndex.data(Qt::TextAlignmentRole).toInt());
            const QStringList painted = paintedIn(view, row, column);
            if (!painted.isEmpty())
                line += QStringLiteral(" [") + painted.join(u' ') + u']';
            lines << line;
        }
    }
    return lines;
}

} // namespace

class TestSaleTable : public QObject
{
    Q_OBJECT

private slots:
    void showsEverySaleLikeAFreshTable_data();
    void showsEverySaleLikeAFreshTable();
    void aScanAddsOneRowAndKeepsTheOthers();
    void signalsOnlyTheRowsThatChange_data();
    void signalsOnlyTheRowsThatChange();
    void bringsTheRowAddedOrChangedIntoSight_data();
    void bringsTheRowAddedOrChangedIntoSight();
    void selectedRowKeepsItsButtonsReadable();
    void quantityReadsWholeBetweenItsButtons_data();
    void quantityReadsWholeBetweenItsButtons();
};

// One table follows a sale through its changes; after each it must show the
// same as a table that has only ever seen that sale, and its cell buttons
// must act on their own row.
void TestSaleTable::showsEverySaleLikeAFreshTable_data()
{
    QTest::addColumn<QStringList>("sales");
    QTest::newRow("rows added one by one") << QStringList{"P", "PS", "PSW", "PSWC"};
    QTest::newRow("a middle row removed") << QStringList{"PWCS", "PCS", "PS"};
    QTest::newRow("rows change kind in place") << QStringList{"PPPP", "CWPS", "WCSP", "SPWC", "PPPP"};
    QTest::newRow("emptied and filled again") << QStringList{"PC", "", "W", "", "CC"};
    QTest::newRow("shrinks to one row") << QStringList{"SWCPW", "C"};
}

void TestSaleTable::showsEverySaleLikeAFreshTable()
{
    QFETCH(QStringList, sales);
    // The window is shown at 900×400 so the delegate lays the buttons out where clicks on the
    // viewport can reach them.
    QWidget window;
    auto *followedTable = new SaleTable(&window);
    SaleTable &followed = *followedTable;
    window.resize(900, 400);
    followed.resize(900, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString &kinds : std::as_const(sales)) {
        const SaleRows sale = saleOf(kinds);
        // followed receives every sale in turn, while fresh is built from the current sale alone,
        // so any difference in shown comes from an earlier sale.
        followed.setRows(sale);
        SaleTable fresh;
        fresh.setRows(sale);
        QCOMPARE(shown(followed), shown(fresh));

        // The spies are created after setRows, so they count only the clicks made in this pass
        // over the rows.
        QSignalSpy decrease(&followed, &SaleTable::decreaseRequested);
        QSignalSpy increase(&followed, &SaleTable::increaseRequested);
        QSignalSpy discount(&followed, &SaleTable::discountRequested);
        QSignalSpy remove(&followed, &SaleTable::removeRequested);
        QSignalSpy combo(&followed, &SaleTable::comboDetailsRequested);
        QTableView *view = followed.table();
        for (int row = 0; row < kinds.size(); ++row) {
            // Scrolling first keeps the row inside the viewport, so the rects found below are ones
            // a click on the viewport lands on.
            view->scrollTo(view->model()->index(row, 0));
            // The painted button of an action in this row, if any.
            const auto button = [&](const char *id) {
                // Columns are searched left to right and the first cell that paints the action
                // gives its rect; an empty rect means the row shows no such button.
                for (int column = 0; column < view->model()->columnCount(); ++column) {
                    const QRect rect =
                        followed.delegate()->actionRect(view->model()->index(row, column), QLatin1String(id));
                    if (!rect.isEmpty())
                        return rect;
                }
                return QRect();
            };
            const QChar kind = kinds.at(row);
            // Weighed rows have no − or +, and combos have a combo button but no discount; every
            // other kind shows −, + and discount.
            QCOMPARE(!button("Increase").isEmpty(), kind != u'W');
            QCOMPARE(!button("Decrease").isEmpty(), kind != u'W');
            QCOMPARE(!button("Discount").isEmpty(), kind != u'C');
            QCOMPARE(!button("Combo").isEmpty(), kind == u'C');
            // Remove is pressed last of the five. The clicks only emit requests and setRows is not
            // called again, so row numbers stay put while each button is tried.
            for (const char *id : {"Decrease", "Increase", "Discount", "Combo", "Remove"}) {
                const QRect rect = button(id);
                if (!rect.isEmpty())
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
            }
            const QList<int> expected{row};
            // Reads the row argument of every emitted request, then clears the spy so the next row
            // starts from no calls.
            const auto rowsOf = [](QSignalSpy &spy) {
                QList<int> rows;
                for (const QList<QVariant> &call : std::as_const(spy))
                    rows << call.at(0).toInt();
                spy.clear();
                return rows;
            };
            // Remove is expected from every row, so each kind must paint its remove button.
            QCOMPARE(rowsOf(remove), expected);
            QCOMPARE(rowsOf(decrease), kind != u'W' ? expected : QList<int>());
            QCOMPARE(rowsOf(increase), kind != u'W' ? expected : QList<int>());
            QCOMPARE(rowsOf(discount), kind != u'C' ? expected : QList<int>());
            QCOMPARE(rowsOf(combo), kind == u'C' ? expected : QList<int>());
            // The row clicked is the one the bar acts on.
            QCOMPARE(followed.currentRow(), row);
        }
    }
}

// A scan adds one row: the rows already shown stay (no reset), and so does
// the row the bar acts on.
void TestSaleTable::aScanAddsOneRowAndKeepsTheOthers()
{
    SaleTable table;
    table.setRows(saleOf(QStringLiteral("PWC")));
    // Row 1, the weighed product, is made current before the scan; appending the S item must not
    // move it.
    table.setCurrentRow(1);
    QSignalSpy reset(table.table()->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(table.table()->model(), &QAbstractItemModel::rowsInserted);
    table.setRows(saleOf(QStringLiteral("PWCS")));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(inserted.count(), 1);
    // The second argument of rowsInserted is the first inserted row, so the S must go after the
    // three rows, at index 3.
    QCOMPARE(inserted.first().at(1).toInt(), 3);
    QCOMPARE(table.currentRow(), 1);
}

// Each step of the sale signals the rows it touches and no others: a sale of
// a thousand rows repaints one row a scan, not all of them.
void TestSaleTable::signalsOnlyTheRowsThatChange_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("signalled");
    QTest::newRow("a new item scanned") << "scan 9" << QStringList{"inserted 5-5"};
    QTest::newRow("an item of the sale scanned again") << "scan 2" << QStringList{"changed 2-2"};
    QTest::newRow("+ on a middle row") << "increase 3" << QStringList{"changed 3-3"};
    QTest::newRow("− on a row of two") << "decrease 1" << QStringList{"changed 1-1"};
    QTest::newRow("− on a row of one removes it") << "decrease 2" << QStringList{"removed 2-2"};
    QTest::newRow("the first row removed") << "remove 0" << QStringList{"removed 0-0"};
    QTest::newRow("the last row removed") << "remove 4" << QStringList{"removed 4-4"};
    QTest::newRow("a discount") << "discount 4" << QStringList{"changed 4-4"};
    QTest::newRow("a discount's reason, not shown") << "reason 4" << QStringList{};
    QTest::newRow("+ beyond the stock changes nothing") << "increase 0" << QStringList{};
}

void TestSaleTable::signalsOnlyTheRowsThatChange()
{
    QFETCH(QString, step);
    QFETCH(QStringList, signalled);
    SaleRows sale;
    // Five products with ids 100 to 104. Row 0 is given 1 where the others have 50, so + cannot
    // raise it. Row 1 holds two, so − only lowers it, and row 2 holds one, so − removes it.
    for (int i = 0; i < 5; ++i) {
        sale.addRow(QStringLiteral("Item %1").arg(i), i == 1 ? 2 : 1, 10, 100 + i, QStringLiteral("Product"),
                    i == 0 ? 1 : 50, false, std::nullopt);
    }
    SaleRowsModel model;
    model.showRows(sale);
    // QAbstractItemModelTester checks the model's signals and counts against Qt's model rules and
    // reports a breach as a QtTest failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList seen;
    // Builds a slot that writes each insert or removal as "verb first-last", so the expected lists
    // in the data read like the signals.
    const auto note = [&seen](const char *what) {
        return [&seen, what](const QModelIndex &, int first, int last) {
            seen << QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last);
        };
    };
    connect(&model, &QAbstractItemModel::rowsInserted, this, note("inserted"));
    connect(&model, &QAbstractItemModel::rowsRemoved, this, note("removed"));
    // A changed row must be signalled across all its columns, from 0 to the last.
    connect(&model, &QAbstractItemModel::dataChanged, this, [&seen, &model](const QModelIndex &from, const QModelIndex &to) {
        QVERIFY(from.column() == 0 && to.column() == model.columnCount() - 1);
        seen << QStringLiteral("changed %1-%2").arg(from.row()).arg(to.row());
    });
    // Resets and layout changes are noted too, so either of them makes seen differ from the
    // expected list.
    connect(&model, &QAbstractItemModel::modelReset, this, [&seen] { seen << QStringLiteral("reset"); });
    connect(&model, &QAbstractItemModel::layoutChanged, this, [&seen] { seen << QStringLiteral("layout"); });

    const QString verb = step.section(u' ', 0, 0);
    const int row = step.section(u' ', 1, 1).toInt();
    // "scan n" adds an item with the name and id row n would have. Scan 2 matches row 2 and must
    // update it, while scan 9 matches no row and is appended at index 5.
    if (verb == QLatin1String("scan"))
        sale.addRow(QStringLiteral("Item %1").arg(row), 1, 10, 100 + row, QStringLiteral("Product"), 50, false,
                    std::nullopt);
    else if (verb == QLatin1String("increase"))
        sale.increaseQuantity(row);
    else if (verb == QLatin1String("decrease"))
        sale.decreaseQuantity(row);
    else if (verb == QLatin1String("remove"))
        sale.destroyRow(row);
    else if (verb == QLatin1String("discount"))
        sale.setDiscount(row, 1.5);
    else if (verb == QLatin1String("reason"))
        sale.setDiscountReason(row, QStringLiteral("Cliente antigo"));
    // The model is handed the whole changed sale and has to work out the difference itself.
    model.showRows(sale);

    QCOMPARE(seen, signalled);
    // After the signals, every row the model holds must show the same as the sale's row at that
    // index.
    QCOMPARE(model.rowCount(), sale.count());
    for (int i = 0; i < sale.count(); ++i)
        QVERIFY(SaleRowsModel::showsTheSame(model.record(i), sale.at(i)));
}

// In a small window the table shows two or three rows: the row just added,
// or changed by a scan of the same item or by its buttons, comes into sight.
void TestSaleTable::bringsTheRowAddedOrChangedIntoSight_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("shownRow");
    QTest::newRow("the ninth row added") << QStringList{"add 9"} << 8;
    QTest::newRow("the first row scanned again") << QStringList{"add 9", "scan 0"} << 0;
    QTest::newRow("a middle row's quantity raised") << QStringList{"add 9", "scan 0", "increase 5"} << 5;
    QTest::newRow("the last row lowered") << QStringList{"add 9", "scan 0", "decrease 8"} << 8;
    QTest::newRow("a row removed: the next takes its place") << QStringList{"add 9", "scan 0", "remove 6"} << 6;
    QTest::newRow("the last row removed") << QStringList{"add 9", "scan 0", "remove 8"} << 7;
}

void TestSaleTable::bringsTheRowAddedOrChangedIntoSight()
{
    QFETCH(QStringList, steps);
    QFETCH(int, shownRow);
    QWidget window;
    auto *table = new SaleTable(&window);
    // At 700×220 only two or three rows fit, so most rows of a nine-row sale are out of sight.
    window.resize(700, 220);
    table->resize(700, 220);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SaleRows sale;
    const auto add = [&sale](int i) {
        sale.addRow(QStringLiteral("Item %1").arg(i), 1, 10, 100 + i, QStringLiteral("Product"), 50, false,
                    std::nullopt);
    };
    for (const QString &step : std::as_const(steps)) {
        const QString verb = step.section(u' ', 0, 0);
        const int number = step.section(u' ', 1, 1).toInt();
        // Each added item goes to the table on its own, like a run of scans, so every new row
        // arrives as one insert.
        if (verb == QLatin1String("add")) {
            for (int i = 0; i < number; ++i) {
                add(sale.count());
                table->setRows(sale);
            }
        } else if (verb == QLatin1String("scan")) {
            // The item numbered n has the name and id of row n, so this scans that row again
            // rather than adding one.
            add(number);
        } else if (verb == QLatin1String("increase")) {
            sale.increaseQuantity(number);
        } else if (verb == QLatin1String("decrease")) {
            // The row is raised and the table scrolled to the top first. The decrease that follows
            // is the change whose row must come back into view, and for row 8 that row starts out
            // of sight.
            sale.increaseQuantity(number);
            table->setRows(sale);
            table->table()->scrollToTop();
            sale.decreaseQuantity(number);
        } else if (verb == QLatin1String("remove")) {
            sale.destroyRow(number);
        }
        // This setRows carries the step's change; for "decrease" it is the quantity going back
        // down.
        table->setRows(sale);
    }
    QTableView *view = table->table();
    // After "remove 8" of nine rows the new last row is 7; after "remove 6" the former row 7
    // becomes row 6 and is the one expected in view.
    const QRect shown = view->visualRect(view->model()->index(shownRow, 0));
    QVERIFY2(view->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("row %1 at %2, viewport %3 high")
                            .arg(shownRow)
                            .arg(shown.top())
                            .arg(view->viewport()->height())));
}

// The combo's list icon and the "−" and "+" glyphs are dark: the selected
// row behind them must stay light.
void TestSaleTable::selectedRowKeepsItsButtonsReadable()
{
    QWidget window;
    // AppStyle::apply is called so the colours checked are those of the styled window.
    AppStyle::apply(window);
    auto *table = new SaleTable(&window);
    window.resize(900, 400);
    table->resize(900, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    table->setRows(saleOf(QStringLiteral("CP")));
    table->setCurrentRow(0);
    // A zero wait lets pending events run, so the selection is painted before the grab.
    QTest::qWait(0);

    QTableView *view = table->table();
    const QRect price = view->visualRect(view->model()->index(0, 2));
    const QImage shot = view->viewport()->grab().toImage();
    // Above the text: the cell is as wide as its price, so its side holds no plain background.
    const QColor selected = shot.pixelColor(price.left() + 4, price.top() + 3);
    // The colour of the dark glyphs. The selected background must be more than 120 lighter on
    // QColor's 0–255 lightness scale, and the failure message gives the colour found.
    const QColor glyph(0x00, 0x37, 0x4b);
    QVERIFY2(selected.lightness() - glyph.lightness() > 120, qPrintable(selected.name()));
}

void TestSaleTable::quantityReadsWholeBetweenItsButtons_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("kinds");

    // The counter's table in a 1024-px window, and in a wider one.
    QTest::newRow("1024 window") << 560 << QStringLiteral("PSW");
    // Eight rows alternating weighed and plain products check both kinds of quantity cell at the
    // narrow width.
    QTest::newRow("weighed at 1024") << 560 << QStringLiteral("WPWPWPWP");
    QTest::newRow("wide window") << 900 << QStringLiteral("PSWC");
}

// The quantity sits between its "−" and "+" whole; the product's name takes
// whatever width the other columns leave.
void TestSaleTable::quantityReadsWholeBetweenItsButtons()
{
    QFETCH(int, width);
    QFETCH(QString, kinds);

    QWidget window;
    AppStyle::apply(window);
    auto *table = new SaleTable(&window);
    window.resize(width, 400);
    table->resize(width, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    table->setRows(saleOf(kinds));
    QTest::qWait(0);

    QTableView *view = table->table();
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // Only the quantity column is checked; its − and + rects come from the delegate.
        const QModelIndex quantity = model->index(row, SaleRowsModel::Quantity);
        const QRect minus = table->delegate()->actionRect(quantity, QStringLiteral("Decrease"));
        const QRect plus = table->delegate()->actionRect(quantity, QStringLiteral("Increase"));
        // A weighed product's quantity has no buttons: its text has the whole cell.
        QCOMPARE(minus.isEmpty(), plus.isEmpty());
        // The room is the gap between the two buttons less the delegate's spacing on each side:
        // with − ending at x 100 and + starting at 160, the gap is 160 − 100 − 1 = 59 pixels
        // before the spacing is taken off.
        const int room = minus.isEmpty() ? view->visualRect(quantity).width()
                                         : plus.left() - minus.right() - 1 - 2 * RowActionsDelegate::kSpacing;
        const QString text = quantity.data().toString();
        // The item view's own margins either side of the text.
        const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        // The text plus those margins must fit: text 30 px wide with a focus-frame margin of 1
        // needs 30 + 2 × (1 + 1) = 34 px.
        QVERIFY2(room >= view->fontMetrics().horizontalAdvance(text) + margins,
                 qPrintable(QStringLiteral("%1 in %2 px").arg(text).arg(room)));
    }
    const QHeaderView *header = view->horizontalHeader();
    // Every other column must be narrower than the product column.
    for (int column = 0; column < model->columnCount(); ++column) {
        if (column != SaleRowsModel::Product)
            QVERIFY2(header->sectionSize(SaleRowsModel::Product) > header->sectionSize(column),
                     qPrintable(model->headerData(column, Qt::Horizontal).toString()));
    }
    // The columns must fit the given width without a horizontal scroll bar.
    QCOMPARE(view->horizontalScrollBar()->isVisible(), false);
}

PDV_TEST_MAIN(TestSaleTable)
#include "tst_sale_table.moc"
