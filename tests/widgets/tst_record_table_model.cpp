/*
 * Tests RecordTableModel, a table model built from a list of columns. Each column has a header, a
 * getter for the shown text, an optional alignment and an optional getter for other roles. Rows
 * are filled through setRecords, appendRecords and updateRecords. QAbstractItemModelTester checks
 * the Qt model contract while scripts of changes run, and spies or connections record which
 * inserts, removals, changes and resets each change emits.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "app/widgets/record_table_model.h"
#include "support/test_registry.h"

namespace {

struct Line {
    QString product;
    qint64 cents = 0;
};

using LineModel = RecordTableModel<Line>;

// Total shows cents as units and two-digit cents: 1205 becomes "12,05" and 300 becomes "3,00". Its
// extra getter answers only Qt::UserRole, with the raw cents; any other role gives an invalid
// QVariant.
QList<LineModel::Column> lineColumns()
{
    return {
        {QStringLiteral("Produto"), [](const Line &line) { return QVariant(line.product); }},
        {QStringLiteral("Total"),
         [](const Line &line) {
             return QVariant(QStringLiteral("%1,%2").arg(line.cents / 100).arg(line.cents % 100, 2, 10, QLatin1Char('0')));
         },
         Qt::AlignRight | Qt::AlignVCenter,
         [](const Line &line, int role) { return role == Qt::UserRole ? QVariant(line.cents) : QVariant(); }},
    };
}

// Three lines, so each append adds three rows.
QList<Line> someLines()
{
    return {{QStringLiteral("Café"), 450}, {QStringLiteral("Pão de queijo"), 1205}, {QStringLiteral("Água"), 300}};
}

} // namespace

class TestRecordTableModel : public QObject
{
    Q_OBJECT
private slots:
    void staysConsistentThroughChanges_data();
    void staysConsistentThroughChanges();
    void cellsAndHeaders_data();
    void cellsAndHeaders();
    void recordOfARow();
    void updateKeepsTheRowsThatStay();
    void updateSignalsOnlyWhatDiffers_data();
    void updateSignalsOnlyWhatDiffers();
};

void TestRecordTableModel::staysConsistentThroughChanges_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("rows");

    QTest::newRow("set") << QStringList{"set"} << 3;
    QTest::newRow("set, then empty") << QStringList{"set", "clear"} << 0;
    QTest::newRow("pages appended") << QStringList{"set", "append", "append"} << 9;
    QTest::newRow("append to an empty model") << QStringList{"append"} << 3;
    QTest::newRow("nothing appended") << QStringList{"set", "appendNothing"} << 3;
    QTest::newRow("set after pages") << QStringList{"append", "append", "set"} << 3;
    QTest::newRow("updated longer, then shorter") << QStringList{"set", "updateLonger", "updateShorter"} << 2;
    QTest::newRow("updated from and to empty") << QStringList{"updateShorter", "updateEmpty", "updateLonger"} << 5;
    QTest::newRow("updated to the same length") << QStringList{"set", "updateSame"} << 3;
}

void TestRecordTableModel::staysConsistentThroughChanges()
{
    QFETCH(QStringList, script);
    QFETCH(int, rows);

    LineModel model(lineColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Only appends and growing updates are counted. setRecords is expected to bring its rows in
    // without rowsInserted, and each update that grows the model emits one insert.
    int expectedInserts = 0;
    for (const QString &step : std::as_const(script)) {
        if (step == "set") {
            model.setRecords(someLines());
        } else if (step == "clear") {
            model.setRecords({});
        } else if (step == "append") {
            model.appendRecords(someLines());
            ++expectedInserts;
        } else if (step == "appendNothing") {
            model.appendRecords({});
        } else if (step.startsWith("update")) {
            QList<Line> lines = someLines() + someLines();
            // Two copies of the three lines make six, cut to five, two, three or none. From an
            // empty model, "updated from and to empty" grows to two rows (one insert), empties,
            // then grows to five (a second insert).
            lines.resize(step == "updateLonger" ? 5 : step == "updateShorter" ? 2 : step == "updateSame" ? 3 : 0);
            if (lines.size() > model.rowCount())
                ++expectedInserts;
            model.updateRecords(lines);
        }
        // The tester reports failures through QtTest, so the script stops at the first failure
        // instead of piling up further errors.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(inserted.count(), expectedInserts);
    // A table: no row has children.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
}

void TestRecordTableModel::cellsAndHeaders_data()
{
    QTest::addColumn<int>("row"); // -1: the header
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    const auto right = QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    const auto left = QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    QTest::newRow("text") << 1 << 0 << int(Qt::DisplayRole) << QVariant(QStringLiteral("Pão de queijo"));
    QTest::newRow("money text") << 1 << 1 << int(Qt::DisplayRole) << QVariant(QStringLiteral("12,05"));
    QTest::newRow("cents keep their zero") << 2 << 1 << int(Qt::DisplayRole) << QVariant(QStringLiteral("3,00"));
    QTest::newRow("alignment of a number") << 0 << 1 << int(Qt::TextAlignmentRole) << right;
    // A column given no alignment has its cells left-aligned and vertically centred.
    QTest::newRow("default alignment") << 0 << 0 << int(Qt::TextAlignmentRole) << left;
    QTest::newRow("another role") << 0 << 1 << int(Qt::UserRole) << QVariant(qint64(450));
    QTest::newRow("a role a column lacks") << 0 << 0 << int(Qt::UserRole) << QVariant();
    QTest::newRow("header") << -1 << 1 << int(Qt::DisplayRole) << QVariant(QStringLiteral("Total"));
    QTest::newRow("header alignment") << -1 << 1 << int(Qt::TextAlignmentRole) << right;
    // Row 3 is past the three lines, so its index is invalid and its data empty.
    QTest::newRow("past the last row") << 3 << 0 << int(Qt::DisplayRole) << QVariant();
}

void TestRecordTableModel::cellsAndHeaders()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    LineModel model(lineColumns());
    model.setRecords(someLines());
    const QVariant value = row < 0 ? model.headerData(column, Qt::Horizontal, role)
                                   : model.index(row, column).data(role);
    QCOMPARE(value, expected);
}

void TestRecordTableModel::recordOfARow()
{
    LineModel model(lineColumns());
    model.setRecords(someLines());
    // Appending keeps the first three lines, so row 3 is the appended one.
    model.appendRecords({{QStringLiteral("Suco"), 799}});
    QCOMPARE(model.record(3).product, QStringLiteral("Suco"));
    QCOMPARE(model.record(0).cents, 450);
    QCOMPARE(model.records().size(), 4);
}

// A view's selection and the widgets in its cells follow persistent indexes:
// an update keeps those of the rows that stay and shows their new values.
void TestRecordTableModel::updateKeepsTheRowsThatStay()
{
    LineModel model(lineColumns());
    model.setRecords(someLines());
    const QPersistentModelIndex second = model.index(1, 1);
    const QPersistentModelIndex third = model.index(2, 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // The first line stays equal, the second changes its total from 1205 to 2410 cents, and the
    // third is dropped.
    model.updateRecords({{QStringLiteral("Café"), 450}, {QStringLiteral("Pão de queijo"), 2410}});

    // There is no reset, so the persistent index on the second row survives and reads the new
    // total, while the third row's index becomes invalid.
    QCOMPARE(reset.count(), 0);
    QVERIFY(second.isValid());
    QCOMPARE(second.data().toString(), QStringLiteral("24,10"));
    QVERIFY(!third.isValid());
    QCOMPARE(changed.count(), 1);
    // There is a single dataChanged, and its bottom-right corner is the changed Total cell of row
    // 1.
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 1));
}

// With a likeness, an update signals the stretch between the rows alike at
// both ends, and names the first row added or changed.
void TestRecordTableModel::updateSignalsOnlyWhatDiffers_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("signalled");
    QTest::addColumn<int>("firstChanged");

    QTest::newRow("the same") << "abcd" << "abcd" << QStringList{} << -1;
    QTest::newRow("one appended") << "abcd" << "abcde" << QStringList{"inserted 4-4"} << 4;
    QTest::newRow("one put in the middle") << "abcd" << "abxcd" << QStringList{"inserted 2-2"} << 2;
    QTest::newRow("two put first") << "abcd" << "xyabcd" << QStringList{"inserted 0-1"} << 0;
    QTest::newRow("a middle one taken") << "abcd" << "acd" << QStringList{"removed 1-1"} << 1;
    QTest::newRow("the last two taken") << "abcd" << "ab" << QStringList{"removed 2-3"} << 1;
    QTest::newRow("two changed") << "abcd" << "axyd" << QStringList{"changed 1-2"} << 1;
    QTest::newRow("changed and one more") << "abcd" << "axyzd" << QStringList{"inserted 3-3", "changed 1-2"} << 1;
    QTest::newRow("changed and one fewer") << "abcd" << "xd" << QStringList{"removed 1-2", "changed 0-0"} << 0;
}

void TestRecordTableModel::updateSignalsOnlyWhatDiffers()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, signalled);
    QFETCH(int, firstChanged);
    // One line per letter, with cents set to the letter's code, so equal letters make lines that
    // count as alike under the likeness below.
    const auto linesOf = [](const QString &letters) {
        QList<Line> lines;
        for (const QChar letter : letters)
            lines.append({QString(letter), letter.unicode()});
        return lines;
    };
    LineModel model(lineColumns());
    // Two lines are alike when both product and cents match.
    model.setShowsTheSame([](const Line &a, const Line &b) { return a.product == b.product && a.cents == b.cents; });
    model.setRecords(linesOf(before));
    // The tester is attached only after setRecords, so it checks the update alone.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList seen;
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [&seen](const QModelIndex &, int first, int last) { seen << QStringLiteral("inserted %1-%2").arg(first).arg(last); });
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [&seen](const QModelIndex &, int first, int last) { seen << QStringLiteral("removed %1-%2").arg(first).arg(last); });
    connect(&model, &QAbstractItemModel::dataChanged, this, [&seen](const QModelIndex &from, const QModelIndex &to) {
        seen << QStringLiteral("changed %1-%2").arg(from.row()).arg(to.row());
    });
    connect(&model, &QAbstractItemModel::modelReset, this, [&seen] { seen << QStringLiteral("reset"); });

    // updateRecords returns the first row added or changed, or -1 when nothing differs. For "abcd"
    // to "axyzd", "a" matches at the start and "d" at the end. The two rows between become three,
    // so one row is inserted at 3 and rows 1 to 2 are changed, and the call returns 1.
    QCOMPARE(model.updateRecords(linesOf(after)), firstChanged);
    QCOMPARE(seen, signalled);
    QString shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown += model.index(row, 0).data().toString();
    // After any update, the first column reads the new letters in order.
    QCOMPARE(shown, after);
}

PDV_TEST_MAIN(TestRecordTableModel)
#include "tst_record_table_model.moc"
