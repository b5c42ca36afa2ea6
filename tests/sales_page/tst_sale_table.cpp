#include <QAbstractItemModel>
#include <QFont>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>

#include "app/views/sales/sale_table.h"
#include "app/widgets/app_style.h"
#include "support/test_registry.h"

namespace {

// A sale written as one letter a row: P product, S service, W weighed
// product, C combo. The same letter in the same place is the same item.
SaleRows saleOf(const QString &kinds)
{
    SaleRows sale;
    for (int i = 0; i < kinds.size(); ++i) {
        const QChar kind = kinds.at(i);
        const qint64 id = 100 * (i + 1) + kind.unicode();
        const QString name = QStringLiteral("%1 %2").arg(kind).arg(i);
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

// Everything the table shows: each cell's text, weight and alignment, and
// the named buttons in it.
QStringList shown(const SaleTable &view)
{
    QStringList lines;
    const QAbstractItemModel *model = view.table()->model();
    lines << QStringLiteral("rows %1").arg(model->rowCount());
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            QString line = QStringLiteral("%1,%2:").arg(row).arg(column);
            const QModelIndex cellIndex = model->index(row, column);
            line += cellIndex.data().toString()
                    + (cellIndex.data(Qt::FontRole).value<QFont>().bold() ? QStringLiteral(" bold") : QString())
                    + QStringLiteral(" align %1").arg(cellIndex.data(Qt::TextAlignmentRole).toInt());
            if (const QWidget *cell = view.cellWidget(row, column)) {
                QStringList buttons;
                for (const QPushButton *button : cell->findChildren<QPushButton *>())
                    buttons << button->objectName() + u'/' + button->accessibleName();
                std::sort(buttons.begin(), buttons.end());
                line += QStringLiteral(" [") + buttons.join(u' ') + u']';
            }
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
    void keepsTheCellsOfUnchangedRows();
    void selectedRowKeepsItsButtonsReadable();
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
    SaleTable followed;
    for (const QString &kinds : std::as_const(sales)) {
        const SaleRows sale = saleOf(kinds);
        followed.setRows(sale);
        SaleTable fresh;
        fresh.setRows(sale);
        QCOMPARE(shown(followed), shown(fresh));

        QSignalSpy increase(&followed, &SaleTable::increaseRequested);
        QSignalSpy discount(&followed, &SaleTable::discountRequested);
        QSignalSpy remove(&followed, &SaleTable::removeRequested);
        QSignalSpy combo(&followed, &SaleTable::comboDetailsRequested);
        for (int row = 0; row < kinds.size(); ++row) {
            const auto button = [&](const char *name) -> QPushButton * {
                for (int column = 0; column < followed.table()->model()->columnCount(); ++column) {
                    if (QWidget *cell = followed.cellWidget(row, column)) {
                        if (auto *found = cell->findChild<QPushButton *>(QLatin1String(name) + QString::number(row)))
                            return found;
                    }
                }
                return nullptr;
            };
            const QChar kind = kinds.at(row);
            QCOMPARE(button("saleCellIncrease") != nullptr, kind != u'W');
            QCOMPARE(button("saleCellDiscount") != nullptr, kind != u'C');
            QCOMPARE(button("saleCellCombo") != nullptr, kind == u'C');
            for (const char *name : {"saleCellIncrease", "saleCellDiscount", "saleCellCombo", "saleCellRemove"}) {
                if (QPushButton *pressed = button(name))
                    pressed->click();
            }
            const QList<int> expected{row};
            const auto rowsOf = [](QSignalSpy &spy) {
                QList<int> rows;
                for (const QList<QVariant> &call : std::as_const(spy))
                    rows << call.at(0).toInt();
                spy.clear();
                return rows;
            };
            QCOMPARE(rowsOf(remove), expected);
            QCOMPARE(rowsOf(increase), kind != u'W' ? expected : QList<int>());
            QCOMPARE(rowsOf(discount), kind != u'C' ? expected : QList<int>());
            QCOMPARE(rowsOf(combo), kind == u'C' ? expected : QList<int>());
        }
    }
}

// A scan adds one row; the rows already shown keep their cells.
void TestSaleTable::keepsTheCellsOfUnchangedRows()
{
    SaleTable table;
    table.setRows(saleOf(QStringLiteral("PWC")));
    QList<QWidget *> before;
    for (int row = 0; row < 3; ++row)
        before << table.cellWidget(row, 6);
    table.setRows(saleOf(QStringLiteral("PWCS")));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(table.cellWidget(row, 6), before.at(row));
    QVERIFY(table.cellWidget(3, 6));
}

// The combo's list icon and the "−" and "+" glyphs are dark: the selected
// row behind them must stay light.
void TestSaleTable::selectedRowKeepsItsButtonsReadable()
{
    QWidget window;
    AppStyle::apply(window);
    auto *table = new SaleTable(&window);
    window.resize(900, 400);
    table->resize(900, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    table->setRows(saleOf(QStringLiteral("CP")));
    table->setCurrentRow(0);
    QTest::qWait(0);

    QTableView *view = table->table();
    const QRect price = view->visualRect(view->model()->index(0, 2));
    const QImage shot = view->viewport()->grab().toImage();
    const QColor selected = shot.pixelColor(price.left() + 4, price.center().y());
    const QColor glyph(0x00, 0x37, 0x4b);
    QVERIFY2(selected.lightness() - glyph.lightness() > 120, qPrintable(selected.name()));
}

PDV_TEST_MAIN(TestSaleTable)
#include "tst_sale_table.moc"
