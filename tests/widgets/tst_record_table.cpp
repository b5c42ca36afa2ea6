/*
 * Tests RecordTable, a table view whose delegate paints action buttons inside cells, alongside a
 * RowActionBar of the same actions that works on the current row. TableFixture shows a window with
 * a three-line model, the four actions and a spy on actionTriggered. Its triggered() drains that
 * spy into "action@row" strings, so each case compares exactly what fired. The cases drive the
 * table by mouse on the painted buttons, by keyboard through shortcuts or Tab and Space, and
 * through the accessibility tree. They also check button geometry and fill, the row label's
 * layout, and header tips.
 */
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <memory>

#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "app/widgets/row_action_bar.h"
#include "app/widgets/row_actions_delegate.h"
#include "support/accessibility_walk.h"
#include "support/test_registry.h"

namespace {

// A ticket line: the − and + beside its quantity, and two buttons in a
// column of their own. A locked line offers no −, + nor delete.
struct TableLine {
    QString name;
    int quantity = 1;
    bool locked = false;
    bool withNote = false;
};

// These numbers follow the order of the three model columns built in TableFixture; the RowAction
// entries place their buttons by them.
enum Column { NameColumn, QuantityColumn, ActionsColumn };

// A button's object name is the table's prefix plus the first string (the accessibility case reads
// "lineLess"), and the second string is its accessible name. The column and the side put the
// button before or after its cell's text. Only Drop has a fill colour, and Note has no key, so it
// is reached by Tab and Space alone.
QList<RowAction> lineActions()
{
    using Side = RowAction::Side;
    return {
        {QStringLiteral("Less"), QStringLiteral("Menos"), QuantityColumn, Side::Leading, {}, QStringLiteral("−"), {},
         Qt::Key_Minus},
        {QStringLiteral("More"), QStringLiteral("Mais"), QuantityColumn, Side::Trailing, {}, QStringLiteral("+"), {},
         Qt::Key_Plus},
        {QStringLiteral("Note"), QStringLiteral("Ver nota"), ActionsColumn, Side::Trailing, {}, QStringLiteral("?"), {},
         Qt::Key_unknown},
        {QStringLiteral("Drop"), QStringLiteral("Excluir"), ActionsColumn, Side::Trailing, {}, QStringLiteral("x"),
         QColor(0xf4, 0x43, 0x36), Qt::Key_Delete},
    };
}

// For a locked line with a note, like the second, only Note is offered; an open line without a
// note offers Less, More and Drop. Note comes before Drop, the same order in which the actions
// cell is read aloud.
QStringList offeredBy(const TableLine &line)
{
    QStringList actions;
    if (!line.locked)
        actions << QStringLiteral("Less") << QStringLiteral("More");
    if (line.withNote)
        actions << QStringLiteral("Note");
    if (!line.locked)
        actions << QStringLiteral("Drop");
    return actions;
}

// A window with the table of three lines: an open one, a locked one with a
// note, an open one with a note.
struct TableFixture {
    QWidget window;
    RecordTable *table = nullptr;
    RecordTableModel<TableLine> *model = nullptr;
    QSignalSpy *spy = nullptr;

    // This alignment applies only to the actions column, which has no text of its own, so it
    // decides where that column's block of buttons stands.
    explicit TableFixture(Qt::Alignment actionsAlignment = Qt::AlignRight | Qt::AlignVCenter)
    {
        using LineColumn = RecordColumn<TableLine>;
        // The model has the window as parent, so it goes with the fixture's window.
        model = new RecordTableModel<TableLine>(
            {LineColumn(QStringLiteral("Item"), [](const TableLine &l) { return l.name; }),
             LineColumn(QStringLiteral("Qtd."), [](const TableLine &l) { return QString::number(l.quantity); },
                        Qt::AlignCenter),
             LineColumn(QStringLiteral("Ações"), {}, actionsAlignment)},
            &window);
        model->setRowActions(offeredBy);
        model->setRecords({{QStringLiteral("Café"), 1, false, false},
                           {QStringLiteral("Pão"), 2, true, true},
                           {QStringLiteral("Suco"), 3, false, true}});
        table = new RecordTable(lineActions(), QStringLiteral("line"), &window);
        table->view()->setObjectName(QStringLiteral("lineTable"));
        table->view()->setAccessibleName(QStringLiteral("Itens"));
        table->view()->verticalHeader()->setDefaultSectionSize(44);
        table->setModel(model);
        // This description becomes each bar button's accessible description; the accessibility
        // case reads it as "Pão" for row 1.
        table->setRowDescription([this](int row) { return model->record(row).name; });
        table->resize(600, 300);
        window.resize(600, 300);
        window.show();
        // The spy is created once the table is built and shown, so nothing emitted during setup is
        // counted.
        spy = new QSignalSpy(table, &RecordTable::actionTriggered);
        // Waiting for the window to be exposed lets the view lay out and paint before the cases
        // read rects or grab pixels. A failure here only warns, and the later checks then fail.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
    }
    ~TableFixture() { delete spy; }

    QModelIndex cell(int row, int column) const { return model->index(row, column); }
    // Only the delegate knows which column an action is painted in, so each column of the row is
    // tried in turn. An empty rect means the row does not offer that action, which the click case
    // compares with its expected flag.
    QRect buttonRect(int row, const QString &action) const
    {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QRect rect = table->delegate()->actionRect(cell(row, column), action);
            if (!rect.isEmpty())
                return rect;
        }
        return QRect();
    }
    // The (action, row) pairs triggered since the last call.
    QStringList triggered()
    {
        // Each spy entry holds the action name and then the row, so More on row 0 becomes
        // "More@0". Clearing the spy afterwards makes the next call report only newer triggers.
        QStringList calls;
        for (const QList<QVariant> &call : std::as_const(*spy))
            calls << call.at(0).toString() + u'@' + QString::number(call.at(1).toInt());
        spy->clear();
        return calls;
    }
};

} // namespace

class TestRecordTable : public QObject
{
    Q_OBJECT
private slots:
    void aClickOnAPaintedButtonActsOnItsRow_data();
    void aClickOnAPaintedButtonActsOnItsRow();
    void aClickBesideTheButtonsOrSlidingOffDoesNothing();
    void buttonsStayInTheirCellApartFromTheText_data();
    void buttonsStayInTheirCellApartFromTheText();
    void buttonsArePaintedWithTheirFill();
    void theBarActsOnTheCurrentRowByKeyboard_data();
    void theBarActsOnTheCurrentRowByKeyboard();
    void theBarIsInTheAccessibilityTree();
    void theRowLabelReadsWholeOrTellsItAsATip_data();
    void theRowLabelReadsWholeOrTellsItAsATip();
    void rowsThatAreNoRecordsOfferNothing();
    void aHeaderTellsItsWholeTextAsATip_data();
    void aHeaderTellsItsWholeTextAsATip();
    void cellsAreReadWithTheActionsTheyOffer_data();
    void cellsAreReadWithTheActionsTheyOffer();
};

void TestRecordTable::aClickOnAPaintedButtonActsOnItsRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("offered");
    QTest::newRow("− of the first") << 0 << "Less" << true;
    QTest::newRow("+ of the first") << 0 << "More" << true;
    QTest::newRow("delete of the first") << 0 << "Drop" << true;
    QTest::newRow("note of the first, which has none") << 0 << "Note" << false;
    QTest::newRow("− of the locked one") << 1 << "Less" << false;
    QTest::newRow("note of the locked one") << 1 << "Note" << true;
    QTest::newRow("note of the last") << 2 << "Note" << true;
    QTest::newRow("delete of the last") << 2 << "Drop" << true;
}

void TestRecordTable::aClickOnAPaintedButtonActsOnItsRow()
{
    QFETCH(int, row);
    QFETCH(QString, action);
    QFETCH(bool, offered);
    TableFixture fixture;
    const QRect rect = fixture.buttonRect(row, action);
    // An action the row does not offer has no painted button, so there is nothing to click.
    QCOMPARE(!rect.isEmpty(), offered);
    if (!offered)
        return;
    // buttonRect is in viewport coordinates, so its centre is clicked on the viewport directly.
    QTest::mouseClick(fixture.table->view()->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(fixture.triggered(), QStringList{action + u'@' + QString::number(row)});
    // The row clicked is the one the bar acts on now.
    QCOMPARE(fixture.table->currentRow(), row);
    // The bar's button for that action is enabled for the row now current.
    QVERIFY(fixture.table->actionBar()->button(action)->isEnabled());
}

void TestRecordTable::aClickBesideTheButtonsOrSlidingOffDoesNothing()
{
    TableFixture fixture;
    QWidget *viewport = fixture.table->view()->viewport();
    const QRect more = fixture.buttonRect(0, QStringLiteral("More"));
    const QRect quantity = fixture.table->view()->visualRect(fixture.cell(0, QuantityColumn));
    // A click on the quantity text, between the − and the +, and a click on the third row's name
    // only move the current row.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, quantity.center());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, fixture.table->view()->visualRect(fixture.cell(2, 0)).center());
    QCOMPARE(fixture.table->currentRow(), 2);
    // Pressing on the + and releasing off it, then right-clicking on it, must trigger nothing
    // either.
    QTest::mousePress(viewport, Qt::LeftButton, {}, more.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, quantity.center());
    QTest::mouseClick(viewport, Qt::RightButton, {}, more.center());
    QCOMPARE(fixture.triggered(), QStringList());
}

void TestRecordTable::buttonsStayInTheirCellApartFromTheText_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("side");
    QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter) << "right";
    QTest::newRow("centre") << int(Qt::AlignCenter) << "centre";
    QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignVCenter) << "left";
}

// The − before the quantity, the + after it, neither over its text; in a
// cell without text the buttons stand together where its alignment says.
void TestRecordTable::buttonsStayInTheirCellApartFromTheText()
{
    QFETCH(int, alignment);
    QFETCH(QString, side);
    TableFixture fixture{Qt::Alignment(alignment)};
    QTableView *view = fixture.table->view();
    const QRect quantity = view->visualRect(fixture.cell(2, QuantityColumn));
    const QRect less = fixture.buttonRect(2, QStringLiteral("Less"));
    const QRect more = fixture.buttonRect(2, QStringLiteral("More"));
    // Each button must end a whole text width away from the cell's centre, clear of the centred
    // digit, which reaches only half that far.
    const int textWidth = view->fontMetrics().horizontalAdvance(QStringLiteral("3"));
    QVERIFY(quantity.contains(less) && quantity.contains(more));
    QVERIFY(less.right() < quantity.center().x() - textWidth);
    QVERIFY(more.left() > quantity.center().x() + textWidth);

    const QRect actions = view->visualRect(fixture.cell(2, ActionsColumn));
    const QRect note = fixture.buttonRect(2, QStringLiteral("Note"));
    const QRect drop = fixture.buttonRect(2, QStringLiteral("Drop"));
    QVERIFY(actions.contains(note) && actions.contains(drop));
    // Note stands left of Drop, in the order they are listed.
    QVERIFY(note.right() < drop.left());
    const QRect block = note.united(drop);
    // The gaps left and right of the button block tell where it stands. The right gap is smaller
    // when right-aligned, the left gap when left-aligned, and they are equal within one pixel of
    // rounding when centred.
    const int leftRoom = block.left() - actions.left();
    const int rightRoom = actions.right() - block.right();
    if (side == QLatin1String("right"))
        QVERIFY(rightRoom < leftRoom);
    else if (side == QLatin1String("left"))
        QVERIFY(leftRoom < rightRoom);
    else
        QVERIFY(qAbs(leftRoom - rightRoom) <= 1);
}

void TestRecordTable::buttonsArePaintedWithTheirFill()
{
    TableFixture fixture;
    const QRect drop = fixture.buttonRect(0, QStringLiteral("Drop"));
    const QRect note = fixture.buttonRect(2, QStringLiteral("Note"));
    const QImage shot = fixture.table->view()->viewport()->grab().toImage();
    // The grab is in device pixels, so logical points are scaled by the ratio before reading a
    // pixel.
    const qreal ratio = shot.devicePixelRatio();
    const auto pixel = [&](const QPoint &point) { return shot.pixelColor((QPointF(point) * ratio).toPoint()); };
    // Inside the corner, clear of the glyph.
    QCOMPARE(pixel(drop.topLeft() + QPoint(4, 4)), QColor(0xf4, 0x43, 0x36));
    // Note has no fill colour, so the same spot on its button does not show Drop's fill.
    QVERIFY(pixel(note.topLeft() + QPoint(4, 4)) != QColor(0xf4, 0x43, 0x36));
}

void TestRecordTable::theBarActsOnTheCurrentRowByKeyboard_data()
{
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("+ by its key") << 0 << "More" << "key" << QStringList{"More@0"};
    QTest::newRow("− by its key, third row") << 2 << "Less" << "key" << QStringList{"Less@2"};
    QTest::newRow("delete by its key") << 2 << "Drop" << "key" << QStringList{"Drop@2"};
    QTest::newRow("key of an action the row lacks") << 1 << "Drop" << "key" << QStringList{};
    QTest::newRow("+ by Tab and Space") << 0 << "More" << "space" << QStringList{"More@0"};
    QTest::newRow("note by Tab and Space") << 1 << "Note" << "space" << QStringList{"Note@1"};
    QTest::newRow("delete by Tab and Space") << 2 << "Drop" << "space" << QStringList{"Drop@2"};
}

// Tab reaches the table, the arrows a row, and then either the action's key
// or Tab on to its button and Space.
void TestRecordTable::theBarActsOnTheCurrentRowByKeyboard()
{
    QFETCH(int, downs);
    QFETCH(QString, action);
    QFETCH(QString, how);
    QFETCH(QStringList, expected);
    TableFixture fixture;
    QTableView *view = fixture.table->view();
    // The Tab chain below starts from the view, so focus is set on it and waited for.
    view->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
    // Home selects the first row and each Down moves one row on, so the current row equals downs.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(fixture.table->currentRow(), downs);
    if (how == QLatin1String("key")) {
        // In the data only More, Less and Drop are sent by key; Drop's key is Delete.
        const int key = action == QLatin1String("More") ? Qt::Key_Plus
                      : action == QLatin1String("Less") ? Qt::Key_Minus
                                                         : Qt::Key_Delete;
        QTest::keyClick(view, Qt::Key(key));
    } else {
        QPushButton *target = fixture.table->actionBar()->button(action);
        QVERIFY(target->isEnabled());
        // At most six Tabs are pressed, so a button outside the chain fails the compare below
        // instead of looping forever.
        for (int tabs = 0; QApplication::focusWidget() != target && tabs < 6; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(target));
        QTest::keyClick(target, Qt::Key_Space);
    }
    // Row 1 is locked and offers no Drop, so its Delete key triggers nothing.
    QCOMPARE(fixture.triggered(), expected);
}

void TestRecordTable::theBarIsInTheAccessibilityTree()
{
    TableFixture fixture;
    // Row 1 is the locked line with a note, so in the bar only Note is enabled.
    fixture.table->setCurrentRow(1);
    const AccessibilityWalk walk(&fixture.window);
    // faults lists the problems the walk found in the accessibility tree; none are expected.
    QCOMPARE(walk.faults(), QStringList());
    QStringList shown;
    for (QPushButton *button : fixture.table->actionBar()->buttons()) {
        const AccessibilityWalk::Node *node = walk.find(button);
        QVERIFY2(node, qPrintable(button->objectName()));
        shown << QStringLiteral("%1 %2 %3").arg(button->objectName(), node->name,
                                                node->state.disabled ? QStringLiteral("off") : QStringLiteral("on"));
        // Each button's description is the current row's description, the name set in the fixture.
        QCOMPARE(button->accessibleDescription(), QStringLiteral("Pão"));
    }
    QCOMPARE(shown, (QStringList{"lineLess Menos off", "lineMore Mais off", "lineNote Ver nota on",
                                 "lineDrop Excluir off"}));
    QVERIFY(walk.find(fixture.table->view()));
}

void TestRecordTable::theRowLabelReadsWholeOrTellsItAsATip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("where");
    const QString longName = QStringLiteral("Kit Cuidados Completos Cabelo, Barba e Bigode com Pós-Barba Hidratante");
    QTest::newRow("short, beside the buttons") << 600 << "Café" << "beside";
    QTest::newRow("short, narrow bar: a line of its own") << 300 << "Café" << "above";
    QTest::newRow("middling, narrow bar: a line of its own") << 330 << "Shampoo Hidratante 300ml" << "above";
    QTest::newRow("long, narrow bar: elided") << 300 << longName << "elided";
}

// The row label never widens the table: it reads whole beside the buttons
// or on a line above them, and only when that is too narrow too it ends in
// an ellipsis with its whole text as a tip.
void TestRecordTable::theRowLabelReadsWholeOrTellsItAsATip()
{
    QFETCH(int, width);
    QFETCH(QString, name);
    QFETCH(QString, where);
    TableFixture fixture;
    // A single record, so row 0 carries the name under test.
    fixture.model->setRecords({{name, 1, false, false}});
    fixture.table->setRowLabel(
        [&fixture](int row) { return QStringLiteral("Item selecionado: ") + fixture.model->record(row).name; });
    fixture.window.resize(width, 300);
    fixture.table->resize(width, 300);
    fixture.table->setCurrentRow(0);
    // Posted layout requests are sent and the event loop is run once, so the bar has placed its
    // label before its geometry is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTest::qWait(0);
    RowActionBar *bar = fixture.table->actionBar();
    QLabel *label = bar->label();
    const QString whole = QStringLiteral("Item selecionado: ") + name;
    // The table keeps the width it was given, however long the label is.
    QCOMPARE(fixture.table->width(), width);
    // The accessible name always reads whole, even when the shown text is elided.
    QCOMPARE(label->accessibleName(), whole);
    // Whatever the case, the shown text fits inside the label's contents.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    if (where == QLatin1String("elided")) {
        QVERIFY(label->text().endsWith(u'…'));
        QCOMPARE(label->toolTip(), whole);
    } else {
        QCOMPARE(label->text(), whole);
        QCOMPARE(label->toolTip(), QString());
    }
    const QRect button = bar->button(QStringLiteral("Less"))->geometry();
    // The label counts as above when it ends higher than the − button's top, that is, on a line of
    // its own.
    const bool above = label->geometry().bottom() < button.top();
    QCOMPARE(above, where != QLatin1String("beside"));
}

// A placeholder row (not selectable) is never the row the bar acts on.
void TestRecordTable::rowsThatAreNoRecordsOfferNothing()
{
    TableFixture fixture;
    fixture.table->setCurrentRow(0);
    // With a record current, Drop is enabled in the bar.
    QVERIFY(fixture.table->actionBar()->button(QStringLiteral("Drop"))->isEnabled());
    // Emptying the model leaves no current row, and every bar button is disabled.
    fixture.model->setRecords({});
    QCOMPARE(fixture.table->currentRow(), -1);
    for (QPushButton *button : fixture.table->actionBar()->buttons())
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    QTest::keyClick(fixture.table->view(), Qt::Key_Delete);
    QCOMPARE(fixture.triggered(), QStringList());
}

void TestRecordTable::aHeaderTellsItsWholeTextAsATip_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("width"); // 0: as wide as the table gives it
    QTest::addColumn<QString>("tip");
    QTest::newRow("a wide column") << 0 << 0 << "Item";
    QTest::newRow("a column narrower than its header") << 1 << 12 << "Qtd.";
    QTest::newRow("the actions' column") << 2 << 0 << "Ações";
}

// Over a column's header the tip tells the header's whole text, however
// narrow the column.
void TestRecordTable::aHeaderTellsItsWholeTextAsATip()
{
    QFETCH(int, column);
    QFETCH(int, width);
    QFETCH(QString, tip);
    TableFixture fixture;
    QHeaderView *header = fixture.table->view()->horizontalHeader();
    // A width of 0 keeps the section as the table sized it. Otherwise the section is fixed first,
    // so the header does not stretch it back, and then narrowed.
    if (width > 0) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, width);
    }
    // Any leftover tip is hidden first, so the wait below sees only the new one.
    QToolTip::hideText();
    // The middle of the section, in the header viewport's coordinates.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    // A help event is sent straight to the viewport instead of hovering; it carries the global
    // position where the tip should show.
    QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(header->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), tip);
    QToolTip::hideText();
}

void TestRecordTable::cellsAreReadWithTheActionsTheyOffer_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("said");
    QTest::newRow("text alone") << 0 << int(NameColumn) << "Café";
    QTest::newRow("text and its buttons") << 0 << int(QuantityColumn) << "1, Menos, Mais";
    QTest::newRow("buttons alone") << 0 << int(ActionsColumn) << "Excluir";
    QTest::newRow("locked: text without buttons") << 1 << int(QuantityColumn) << "2";
    QTest::newRow("only what the row offers") << 1 << int(ActionsColumn) << "Ver nota";
    QTest::newRow("every button of a cell") << 2 << int(ActionsColumn) << "Ver nota, Excluir";
}

// An assistive tool reads each cell by its text and the buttons painted in it.
void TestRecordTable::cellsAreReadWithTheActionsTheyOffer()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, said);
    TableFixture fixture;
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(fixture.table->view());
    QVERIFY(view && view->tableInterface());
    // The cell is found through the view's accessible table interface, by row and column.
    QAccessibleInterface *cell = view->tableInterface()->cellAt(row, column);
    QVERIFY(cell);
    // A cell's name is its text followed by the accessible names of the buttons its row offers
    // there, joined by ", ". So row 0's quantity cell reads "1, Menos, Mais", and its actions cell
    // reads only "Excluir", since that row has no note.
    QCOMPARE(cell->text(QAccessible::Name), said);
}

PDV_TEST_MAIN(TestRecordTable)
#include "tst_record_table.moc"
