/*
 * Tests PagedTable, which shows a RecordTableModel ten places per page through a page model and
 * pads the last page with blank places. PagedFixture builds a model of the numbers 1..count with
 * an Open action and a table over it. Tests change the page or the records, then read the page
 * model's first column, the range label and the controls. The page model is also run under
 * QAbstractItemModelTester. One test puts the table in a layout to check that it scrolls rather
 * than growing past a short window.
 */
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/widgets/page_rows_model.h"
#include "app/widgets/paged_table.h"
#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "support/test_registry.h"

namespace {

struct PagedNumber {
    int value = 0;
};

// The Open action is shown in column 1; its id must match the one returned by setRowActions in the
// fixture.
RowAction pagedOpenAction()
{
    RowAction open;
    open.id = QStringLiteral("Open");
    open.name = QStringLiteral("Abrir");
    open.column = 1;
    open.glyph = QStringLiteral(">");
    return open;
}

// Records valued 1..count; a count of 0 gives an empty list.
QList<PagedNumber> pagedNumbers(int count)
{
    QList<PagedNumber> numbers;
    for (int value = 1; value <= count; ++value)
        numbers.append(PagedNumber{value});
    return numbers;
}

// A paged table over the numbers 1..count, each row offering "Open".
struct PagedFixture {
    QWidget window;
    RecordTableModel<PagedNumber> *model = nullptr;
    PagedTable *table = nullptr;

    explicit PagedFixture(int count)
    {
        using NumberColumn = RecordColumn<PagedNumber>;
        // Two columns: the number's text, and an actions column with no text function.
        model = new RecordTableModel<PagedNumber>(
            {NumberColumn(QStringLiteral("Número"), [](const PagedNumber &n) { return QString::number(n.value); }),
             NumberColumn(QStringLiteral("Ações"), {})},
            &window);
        // Every record offers Open.
        model->setRowActions([](const PagedNumber &) { return QStringList{QStringLiteral("Open")}; });
        model->setRecords(pagedNumbers(count));
        // The tests find the table's buttons by object names starting with "numbers".
        table = new PagedTable({pagedOpenAction()}, QStringLiteral("numbers"), &window);
        table->setModel(model);
        table->setRowHeight(30);
        window.resize(500, 500);
    }

    // The texts of the page's first column, "" for a blank place.
    QStringList shown() const
    {
        QStringList texts;
        // Reads through the view's model, which is the page model, not the source.
        const QAbstractItemModel *page = table->view()->model();
        for (int row = 0; row < page->rowCount(); ++row)
            texts << page->index(row, 0).data().toString();
        return texts;
    }
};

// For example, numberTexts(21, 23, 7) gives "21", "22", "23" and then seven empty strings; when
// first > last, it gives only blanks.
QStringList numberTexts(int first, int last, int blanks)
{
    QStringList texts;
    for (int value = first; value <= last; ++value)
        texts << QString::number(value);
    for (int blank = 0; blank < blanks; ++blank)
        texts << QString();
    return texts;
}

} // namespace

class TestPagedTable : public QObject
{
    Q_OBJECT
private slots:
    void pagesHoldTenPlacesWithBlanksAfterTheLastRow_data();
    void pagesHoldTenPlacesWithBlanksAfterTheLastRow();
    void aShrinkingListLandsOnAPageThatExists_data();
    void aShrinkingListLandsOnAPageThatExists();
    void theControlsTurnPagesWithinBounds();
    void blankPlacesAreNoRecordsAndActionsNameSourceRows();
    void thePageModelIsAWellBehavedModel();
    void aShortWindowScrollsThePageInsideIt_data();
    void aShortWindowScrollsThePageInsideIt();
};

void TestPagedTable::pagesHoldTenPlacesWithBlanksAfterTheLastRow_data()
{
    // Each row gives the row count, the page to open, and the expected page count, first-column
    // texts and range label.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("range");
    QTest::newRow("23 rows, first page") << 23 << 0 << 3 << numberTexts(1, 10, 0) << "1–10 de 23";
    QTest::newRow("23 rows, second page") << 23 << 1 << 3 << numberTexts(11, 20, 0) << "11–20 de 23";
    // Twenty-three rows make three pages, and the last holds 3 records followed by 7 blank places.
    QTest::newRow("23 rows, third page: 3 rows, 7 blanks") << 23 << 2 << 3 << numberTexts(21, 23, 7)
                                                           << "21–23 de 23";
    QTest::newRow("exactly one page") << 10 << 0 << 1 << numberTexts(1, 10, 0) << "1–10 de 10";
    // With no records there is still one page: ten blanks and the label "0 de 0".
    QTest::newRow("no rows: one page of blanks") << 0 << 0 << 1 << numberTexts(1, 0, 10) << "0 de 0";
}

void TestPagedTable::pagesHoldTenPlacesWithBlanksAfterTheLastRow()
{
    QFETCH(int, count);
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(QStringList, shown);
    QFETCH(QString, range);
    PagedFixture fixture(count);
    fixture.table->setPage(page);
    QCOMPARE(fixture.table->pageCount(), pages);
    QCOMPARE(fixture.table->page(), page);
    QCOMPARE(fixture.shown(), shown);
    QCOMPARE(fixture.table->rangeLabel()->text(), range);
}

// Every case starts on page 2 of 23 rows and then shrinks the list.
void TestPagedTable::aShrinkingListLandsOnAPageThatExists_data()
{
    QTest::addColumn<int>("newCount");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("shown");
    // Twelve rows make two pages, so page 2 no longer exists and the table lands on page 1 with 11
    // and 12 followed by 8 blanks.
    QTest::newRow("reset to 12: the second page") << 12 << false << 1 << numberTexts(11, 12, 8);
    // Setting inPlace uses updateRecords instead of a reset of the records.
    QTest::newRow("rows removed down to 15") << 15 << true << 1 << numberTexts(11, 15, 5);
    // Twenty-one rows still make three pages, so the table stays on page 2 showing 21 and 9
    // blanks.
    QTest::newRow("reset to 21: still the third page") << 21 << false << 2 << numberTexts(21, 21, 9);
    QTest::newRow("reset to 5: the first page") << 5 << false << 0 << numberTexts(1, 5, 5);
    QTest::newRow("emptied: the first page, blank") << 0 << true << 0 << numberTexts(1, 0, 10);
}

void TestPagedTable::aShrinkingListLandsOnAPageThatExists()
{
    QFETCH(int, newCount);
    QFETCH(bool, inPlace);
    QFETCH(int, page);
    QFETCH(QStringList, shown);
    PagedFixture fixture(23);
    fixture.table->setPage(2);
    if (inPlace)
        fixture.model->updateRecords(pagedNumbers(newCount));
    else
        fixture.model->setRecords(pagedNumbers(newCount));
    QCOMPARE(fixture.table->page(), page);
    QCOMPARE(fixture.shown(), shown);
    // Every case ends on the last page, so Next is disabled.
    QCOMPARE(fixture.table->nextButton()->isEnabled(), false);
}

void TestPagedTable::theControlsTurnPagesWithinBounds()
{
    PagedFixture fixture(23);
    QPushButton *previous = fixture.window.findChild<QPushButton *>(QStringLiteral("numbersPrevious"));
    QPushButton *next = fixture.window.findChild<QPushButton *>(QStringLiteral("numbersNext"));
    QVERIFY(previous && next);
    QCOMPARE(previous->accessibleName(), QStringLiteral("Página anterior"));
    QCOMPARE(next->accessibleName(), QStringLiteral("Próxima página"));
    // The table opens on page 0, so Previous starts disabled.
    QVERIFY(!previous->isEnabled());
    next->click();
    next->click();
    QCOMPARE(fixture.table->page(), 2);
    // Two clicks reach page 2, the last of three.
    QVERIFY(!next->isEnabled());
    // Out-of-range pages are clamped: 7 becomes 2 here, and -3 becomes 0 below.
    fixture.table->setPage(7);
    QCOMPARE(fixture.table->page(), 2);
    previous->click();
    QCOMPARE(fixture.table->page(), 1);
    QVERIFY(previous->isEnabled() && next->isEnabled());
    fixture.table->setPage(-3);
    QCOMPARE(fixture.table->page(), 0);
}

void TestPagedTable::blankPlacesAreNoRecordsAndActionsNameSourceRows()
{
    PagedFixture fixture(23);
    fixture.table->setPage(2);
    QSignalSpy spy(fixture.table, &PagedTable::actionTriggered);
    // On page 2, place 5 is a blank, since only places 0 to 2 hold records 21 to 23.
    fixture.table->table()->setCurrentRow(5);
    QCOMPARE(fixture.table->currentSourceRow(), -1);
    QCOMPARE(fixture.table->sourceRow(5), -1);
    // Blank places expose no actions.
    QVERIFY(!fixture.table->view()->model()->index(5, 1).data(RecordTableRole::Actions).isValid());

    fixture.table->table()->setCurrentRow(1);
    // Place 1 on page 2 maps to source row 2*10+1=21.
    QCOMPARE(fixture.table->currentSourceRow(), 21);
    auto *open = fixture.window.findChild<QPushButton *>(QStringLiteral("numbersRowOpen"));
    QVERIFY(open);
    open->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Open"));
    // The signal carries the source row, 21, not the place on the page.
    QCOMPARE(spy.at(0).at(1).toInt(), 21);
}

void TestPagedTable::thePageModelIsAWellBehavedModel()
{
    PagedFixture fixture(23);
    // The tester checks every signal the page model emits through the page turns and record
    // changes that follow.
    QAbstractItemModelTester tester(fixture.table->pageModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    fixture.table->setPage(2);
    // The list grows, shrinks below the current page and is then reset; each change must keep the
    // page model consistent.
    fixture.model->updateRecords(pagedNumbers(25));
    fixture.model->updateRecords(pagedNumbers(4));
    fixture.model->setRecords(pagedNumbers(40));
    fixture.table->setPage(3);
    // With 40 rows, page 3 holds 31 to 40 with no blanks.
    QCOMPARE(fixture.shown(), numberTexts(31, 40, 0));
}

void TestPagedTable::aShortWindowScrollsThePageInsideIt_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("scrolls");

    // At 600 pixels the page fits; at 260 it must scroll.
    QTest::newRow("room for the page") << 600 << false;
    QTest::newRow("a short window") << 260 << true;
}

// The table asks for its whole page but holds no window taller than it is:
// in a short one the page scrolls inside the table, its controls in sight.
void TestPagedTable::aShortWindowScrollsThePageInsideIt()
{
    QFETCH(int, height);
    QFETCH(bool, scrolls);

    PagedFixture fixture(23);
    // As a list screen lays it out: a title, the table, the space left below.
    auto *layout = new QVBoxLayout(&fixture.window);
    layout->addWidget(new QLabel(QStringLiteral("Produtos"), &fixture.window));
    layout->addWidget(fixture.table);
    layout->addStretch();
    fixture.window.resize(500, height);
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    // Posted layout requests are flushed so that sizes settle before measuring.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();

    // The window keeps its requested height and is not grown to fit the page.
    QCOMPARE(fixture.window.height(), height);
    // The minimum size hint fits the height, so the layout doesn't force the window taller.
    QVERIFY(fixture.window.minimumSizeHint().height() <= height);
    QTableView *view = fixture.table->view();
    // The scroll bar's range is nonzero only when the ten places don't fit.
    QCOMPARE(view->verticalScrollBar()->maximum() > 0, scrolls);
    const QRect next(fixture.table->nextButton()->mapTo(&fixture.window, QPoint()), fixture.table->nextButton()->size());
    // Next, mapped into window coordinates, must lie fully inside the window.
    QVERIFY(fixture.window.rect().contains(next));
    // The page's last place is reached by scrolling.
    view->scrollToBottom();
    // Index 9 is the page's last of ten places.
    const QRect last = view->visualRect(view->model()->index(9, 0));
    QVERIFY(view->viewport()->rect().contains(last));
}

PDV_TEST_MAIN(TestPagedTable)
#include "tst_paged_table.moc"
