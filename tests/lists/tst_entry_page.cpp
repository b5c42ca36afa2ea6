/*
 * Drives the cash-entry list screen through a shell fixture and a scripted fake server, checking
 * how each entry becomes a table row and how the screen talks to the server. Helpers build entry
 * JSON in the server's `content.entries` envelope. `showEntries` scripts a reply, navigates to the
 * screen and waits for the rows, and nearly every test starts from it. Later tests swap the
 * scripted replies, hold some replies back and release them later, then check the requests sent
 * and the rows, dialogs and pages that result. `init` and `cleanup` rebuild the whole fixture for
 * each test, so no test sees another's state.
 */
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cstdlib>

#include "app/routes/app_routes.h"
#include "app/views/finances/delete_entry_dialog.h"
#include "app/views/finances/entry_page.h"
#include "app/views/sales/sales_info.h"
#include "app/widgets/app_style.h"
#include "app/widgets/bounded_date_picker.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/filter_month_page.h"
#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "app/widgets/success_card.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

// Every fetch the screen makes for its rows is expected on this path. Tests both script replies
// for it and count the requests sent to it.
const QString kEntriesPath = QStringLiteral("/private/v1/entries/list");

// Builds one entry in which only id, operation and cashier vary. The test data expects cashier 7,
// which `init` stores, to show as "ABERTO" and any other cashier as "FECHADO".
Json expenseEntry(qint64 id, const char *operation, qint64 cashierId)
{
    return {{"id", id},
            {"cashier_id", cashierId},
            {"amount", "25.5"},
            {"operation", operation},
            {"description", "troco"},
            {"created_by", {{"id", 3}, {"name", "Ana"}}},
            {"created_at", "2024-05-01T09:15:00.000Z"},
            {"updated_at", "2024-05-01T09:15:00.000Z"}};
}

// A sale entry is a "C" entry on cashier 7 with a payment method and a link to a sale. The sale id
// becomes `relatable_id`, which the tests expect both in the "VENDA <id>" cell and in the sale's
// request path.
Json saleEntry(qint64 id, qint64 saleId)
{
    Json entry = expenseEntry(id, "C", 7);
    entry["payment_method"] = {{"id", 1}, {"name", "Dinheiro"}};
    entry["relatable_id"] = saleId;
    entry["relatable_type"] = "Sale";
    return entry;
}

// Wraps an entries array as `{"content": {"entries": [...]}}`, the body shape every scripted list
// reply uses.
Json entriesAnswer(const Json &entries)
{
    return {{"content", {{"entries", entries}}}};
}

} // namespace

// Each slot runs between `init` and `cleanup`, so every test gets a fresh window and a fresh fake
// server.
class TestEntryPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowsShowTheEntries_data();
    void rowsShowTheEntries();
    void operationMarkShowsMoneyInAndOut_data();
    void operationMarkShowsMoneyInAndOut();
    void aSelectedRowKeepsTheBadgeAndTheAmountColour_data();
    void aSelectedRowKeepsTheBadgeAndTheAmountColour();
    void columnTitlesAreSetInTheirFontWithTheOperationsHeading();
    void noEntriesShowTheEmptyLine();
    void firstShowingAsksTodayAndAPickedDayAsksThatDay();
    void onlyTheNewestAnswerApplies();
    void aFailedFetchAfterADayChangeClearsTheRows();
    void aSaleEntryOpensItsSale();
    void deletionSendsOncePerPressAndKeepsTheConfirmationOpen();
    void aRefusedDeletionShowsTheError();

private:
    // Returns null instead of failing, so each caller wraps it in `QVERIFY` and stops there.
    Entry *showEntries(const Json &entries);

    std::unique_ptr<ShellFixture> m_fixture;
    // Held through a `QPointer`, so it reads as null rather than dangling if the screen is
    // destroyed.
    QPointer<Entry> m_screen;
};

void TestEntryPage::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    // Stores cashier 7, the register the test data treats as open. It is written before `open()`
    // is called.
    ShellFixture::write("cashierID", 7);
    m_fixture->open();
}

void TestEntryPage::cleanup()
{
    // Destroying the fixture tears down the window and the server before the next `init` builds
    // new ones.
    m_fixture.reset();
}

Entry *TestEntryPage::showEntries(const Json &entries)
{
    // The reply is scripted before navigating, so the fetch the screen makes when it appears
    // already finds it.
    m_fixture->server.onJson(QStringLiteral("GET"), kEntriesPath, 200, entriesAnswer(entries));
    m_fixture->navigator().replaceAll(Routes::section(4));
    m_screen = m_fixture->window->findChild<Entry *>();
    if (!m_screen)
        return nullptr;
    // Waits first for the request itself. Waiting only on the row count would pass at once for an
    // empty list, before any fetch had been made.
    if (!QTest::qWaitFor([this] { return !m_fixture->server.requestsTo(QStringLiteral("GET"), kEntriesPath).isEmpty(); }))
        return nullptr;
    const int expected = int(entries.size());
    // Rows must match the entries sent: one entry gives one row, and an empty array gives zero
    // rows.
    if (!QTest::qWaitFor([this, expected] { return m_screen->model()->rowCount() == expected; }))
        return nullptr;
    return m_screen;
}

void TestEntryPage::rowsShowTheEntries_data()
{
    // Each entry is carried as dumped JSON text and parsed back in the test. The cells are
    // expected in date, amount, related, register, author, description order.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("amountColour");
    QTest::addColumn<QStringList>("actions");
    const auto text = [](const Json &json) { return QString::fromStdString(json.dump()); };
    QTest::newRow("complement of the open register")
        << text(expenseEntry(1, "C", 7))
        << QStringList{"01/05/2024 09:15", "R$25,50", "Complemento", "ABERTO", "Ana", "troco"} << "green"
        << QStringList{"Delete"};
    QTest::newRow("expense of another register")
        << text(expenseEntry(2, "D", 6))
        << QStringList{"01/05/2024 09:15", "R$25,50", "Despesa", "FECHADO", "Ana", "troco"} << "red" << QStringList{};
    // Same as an open-register expense except that the `id` is missing. The row then offers no
    // actions.
    Json noId = expenseEntry(3, "D", 7);
    noId.erase("id");
    QTest::newRow("expense without id") << text(noId)
                                        << QStringList{"01/05/2024 09:15", "R$25,50", "Despesa", "ABERTO", "Ana", "troco"}
                                        << "red" << QStringList{};
    QTest::newRow("sale") << text(saleEntry(4, 88))
                          << QStringList{"01/05/2024 09:15", "R$25,50", "VENDA 88", "ABERTO", "Ana", "troco"} << "green"
                          << QStringList{"Details"};
    // Strips the optional fields. The missing amount reads "R$0,00", the missing `relatable_id`
    // leaves "VENDA " with its trailing space, a null name gives an empty cell and the missing
    // description shows "-". Operation "X" gives the amount no foreground colour.
    Json bare = saleEntry(5, 88);
    bare.erase("amount");
    bare.erase("description");
    bare.erase("relatable_id");
    bare["operation"] = "X";
    bare["created_by"] = {{"id", 3}, {"name", nullptr}};
    QTest::newRow("sale without amount, id, name or description")
        << text(bare) << QStringList{"01/05/2024 09:15", "R$0,00", "VENDA ", "ABERTO", "", "-"} << "none"
        << QStringList{};
}

void TestEntryPage::rowsShowTheEntries()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, cells);
    QFETCH(QString, amountColour);
    QFETCH(QStringList, actions);
    Entry *screen = showEntries(Json::array({Json::parse(entry.toStdString())}));
    QVERIFY(screen);
    QAbstractItemModel *model = screen->model();
    // Maps the six expected cells onto model columns. Column 1 is skipped because it holds only
    // the operation mark, which `operationMarkShowsMoneyInAndOut` checks.
    const int columns[] = {0, 2, 3, 4, 5, 6};
    for (int i = 0; i < cells.size(); ++i)
        QCOMPARE(model->index(0, columns[i]).data().toString(), cells.at(i));
    // The amount column carries the money-in or money-out colour through `Qt::ForegroundRole`. The
    // "none" rows must leave that role invalid.
    const QVariant colour = model->index(0, 2).data(Qt::ForegroundRole);
    if (amountColour == QStringLiteral("green"))
        QCOMPARE(colour.value<QColor>(), AppStyle::statusGreen());
    else if (amountColour == QStringLiteral("red"))
        QCOMPARE(colour.value<QColor>(), AppStyle::statusRed());
    else
        QVERIFY(!colour.isValid());
    // The row's available actions are read from column 0 through `RecordTableRole::Actions`.
    QCOMPARE(model->index(0, 0).data(RecordTableRole::Actions).toStringList(), actions);
    QVERIFY(screen->emptyLabel()->isHidden());
    // "Caixa" is a badge on the register's colour, 8 in on every side with corners of 8.
    const QModelIndex badge = model->index(0, 4);
    // The badge colour follows the register text in `cells.at(3)`. "ABERTO" maps to green and
    // anything else to red.
    QCOMPARE(badge.data(RecordTableRole::BadgeColour).value<QColor>(),
             cells.at(3) == QStringLiteral("ABERTO") ? AppStyle::statusGreen() : AppStyle::statusRed());
    // The register colour must arrive only through the badge roles, never as a whole-cell
    // background.
    QVERIFY(!badge.data(Qt::BackgroundRole).isValid());
    QCOMPARE(badge.data(RecordTableRole::BadgePadding).toSize(), QSize(8, 8));
    QCOMPARE(badge.data(RecordTableRole::BadgeRadius).toInt(), 8);
}

void TestEntryPage::aSelectedRowKeepsTheBadgeAndTheAmountColour_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<qint64>("cashierId");
    QTest::addColumn<QColor>("badge");
    QTest::addColumn<QColor>("amount");
    QTest::newRow("complement of the open register") << "C" << qint64(7) << AppStyle::statusGreen()
                                                     << AppStyle::statusGreen();
    QTest::newRow("expense of another register") << "D" << qint64(6) << AppStyle::statusRed()
                                                 << AppStyle::statusRed();
}

void TestEntryPage::aSelectedRowKeepsTheBadgeAndTheAmountColour()
{
    QFETCH(QString, operation);
    QFETCH(qint64, cashierId);
    QFETCH(QColor, badge);
    QFETCH(QColor, amount);
    QVERIFY(showEntries(Json::array({expenseEntry(1, operation.toUtf8().constData(), cashierId)})));
    // Selects the row, then checks from a screenshot that the selection highlight still leaves the
    // badge and amount colours visible.
    QTableView *view = m_screen->table()->view();
    view->selectRow(0);
    QVERIFY(view->selectionModel()->isSelected(view->model()->index(0, 2)));
    QImage shot = view->viewport()->grab().toImage();
    // Setting the ratio to 1 and scaling to the viewport's logical size makes image pixels line up
    // with `visualRect` coordinates on high-DPI screens.
    shot.setDevicePixelRatio(1);
    shot = shot.scaled(view->viewport()->size());
    // Scans the cell, clipped to the image, for any pixel near the colour. The test sums the
    // absolute channel differences, so a pixel off by 10 in each channel gives 30 and counts,
    // while 14 in each gives 42 and does not.
    const auto paints = [&shot, view](int column, const QColor &colour) {
        const QRect cell = view->visualRect(view->model()->index(0, column)) & shot.rect();
        for (int x = cell.left(); x <= cell.right(); ++x) {
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const QColor at = shot.pixelColor(x, y);
                if (std::abs(at.red() - colour.red()) + std::abs(at.green() - colour.green())
                        + std::abs(at.blue() - colour.blue())
                    < 40)
                    return true;
            }
        }
        return false;
    };
    // Column 4 holds the register badge and column 2 the amount.
    QVERIFY(paints(4, badge));
    QVERIFY(paints(2, amount));
}

void TestEntryPage::columnTitlesAreSetInTheirFontWithTheOperationsHeading()
{
    QVERIFY(showEntries(Json::array({expenseEntry(1, "C", 7)})));
    QTableView *view = m_screen->table()->view();
    // The header font must be Roboto at 16 pixels.
    const QFont heading = view->horizontalHeader()->font();
    QCOMPARE(heading.families().value(0), QStringLiteral("Roboto"));
    QCOMPARE(heading.pixelSize(), 16);
    // The operation column is titled by a green plus over a red minus, 20 each.
    const QIcon icon = view->model()->headerData(1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
    QVERIFY(!icon.isNull());
    // A 20x40 icon is expected: the green plus fills rows 0–19 and the red minus fills rows 20–39.
    const QSize size = icon.availableSizes().value(0);
    QCOMPARE(size, QSize(20, 40));
    const QImage picture = icon.pixmap(size).toImage();
    // Looks for a fairly opaque pixel (alpha above 100) within a distance of 60 of the colour
    // inside the 20x20 square starting at `top`.
    const auto hasColour = [&picture](int top, const QColor &colour) {
        for (int y = top; y < top + 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const QColor at = picture.pixelColor(x, y);
                if (at.alpha() > 100
                    && std::abs(at.red() - colour.red()) + std::abs(at.green() - colour.green())
                            + std::abs(at.blue() - colour.blue())
                        < 60)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(hasColour(0, AppStyle::statusGreen()));
    // The upper square must not contain red, so the two signs cannot be swapped or drawn over each
    // other.
    QVERIFY(!hasColour(0, AppStyle::statusRed()));
    QVERIFY(hasColour(20, AppStyle::statusRed()));
    // The column also needs a non-empty spoken title, because its visible title is only a picture.
    QVERIFY(!view->model()->headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString().isEmpty());

    // The header shows the picture at its own size, not squeezed into a small icon.
    QHeaderView *header = view->horizontalHeader();
    // Polled because the header may reach its final height only after layout runs.
    QTRY_VERIFY(header->height() >= 40);
    QImage shot = header->grab().toImage();
    shot.setDevicePixelRatio(1);
    // Section 1 is the operation column. The scan grows a bounding rectangle over every pixel
    // close to either sign colour.
    const int left = header->sectionViewportPosition(1);
    QRect painted;
    for (int x = left; x < left + header->sectionSize(1); ++x) {
        for (int y = 0; y < shot.height(); ++y) {
            const QColor at = shot.pixelColor(x, y);
            for (const QColor &colour : {AppStyle::statusGreen(), AppStyle::statusRed()}) {
                if (std::abs(at.red() - colour.red()) + std::abs(at.green() - colour.green())
                        + std::abs(at.blue() - colour.blue())
                    < 60)
                    painted |= QRect(x, y, 1, 1);
            }
        }
    }
    // The glyphs span 23 rows at 20 each; squeezed into a 16-px square, under 10.
    QVERIFY2(painted.height() >= 20, qPrintable(QString::number(painted.height())));
}

void TestEntryPage::operationMarkShowsMoneyInAndOut_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("sale");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("plus");
    // A sale counts as money in. An unknown operation such as "X" falls back to the expense look:
    // "Saída" with a red minus.
    QTest::newRow("complement") << "C" << false << "Entrada" << AppStyle::statusGreen() << true;
    QTest::newRow("expense") << "D" << false << "Saída" << AppStyle::statusRed() << false;
    QTest::newRow("sale") << "C" << true << "Entrada" << AppStyle::statusGreen() << true;
    QTest::newRow("unknown operation") << "X" << false << "Saída" << AppStyle::statusRed() << false;
}

void TestEntryPage::operationMarkShowsMoneyInAndOut()
{
    QFETCH(QString, operation);
    QFETCH(bool, sale);
    QFETCH(QString, spoken);
    QFETCH(QColor, colour);
    QFETCH(bool, plus);
    // The operation is overwritten on the chosen base, so the sale flag only adds the sale fields.
    Json entry = sale ? saleEntry(1, 88) : expenseEntry(1, "C", 7);
    entry["operation"] = operation.toStdString();
    QVERIFY(showEntries(Json::array({entry})));
    const QModelIndex mark = m_screen->model()->index(0, 1);
    QCOMPARE(mark.data(Qt::AccessibleTextRole).toString(), spoken);
    // The mark is rendered at the 20x20 size the table uses.
    const QImage drawn = mark.data(Qt::DecorationRole).value<QIcon>().pixmap(20, 20).toImage();
    QVERIFY(!drawn.isNull());
    // Every solid pixel is of the sign's colour; only the plus reaches into the upper third.
    int solid = 0;
    bool reachesUp = false;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            // Anti-aliased edges, with alpha under 200, are skipped because their colour blends
            // with transparency.
            if (pixel.alpha() < 200)
                continue;
            ++solid;
            // With a height of 20 the upper third is rows 0–5, since 20 / 3 = 6. A minus drawn
            // across the middle never touches those rows.
            reachesUp = reachesUp || y < drawn.height() / 3;
            // Every solid pixel must match the sign colour within 16 on each channel.
            QVERIFY2(qAbs(pixel.red() - colour.red()) < 16 && qAbs(pixel.green() - colour.green()) < 16
                         && qAbs(pixel.blue() - colour.blue()) < 16,
                     qPrintable(pixel.name()));
        }
    }
    // More than 10 solid pixels guards against a blank icon passing the colour loop without doing
    // anything.
    QVERIFY(solid > 10);
    QCOMPARE(reachesUp, plus);
}

void TestEntryPage::noEntriesShowTheEmptyLine()
{
    QVERIFY(showEntries(Json::array()));
    // Polled because an empty list satisfies `showEntries` row wait before the answer has
    // necessarily been applied.
    QTRY_VERIFY(m_screen->emptyLabel()->isVisible());
    QCOMPARE(m_screen->emptyLabel()->text(), QStringLiteral("Nenhum item encontrado"));
}

void TestEntryPage::firstShowingAsksTodayAndAPickedDayAsksThatDay()
{
    QVERIFY(showEntries(Json::array({expenseEntry(1, "C", 7)})));
    FakeBackOffice &server = m_fixture->server;
    const FakeBackOffice::Request first = server.requestsTo(QStringLiteral("GET"), kEntriesPath).first();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Only the first 10 characters are compared, so the first fetch must cover today whatever time
    // part is sent. `end_date` must equal `start_date` in full.
    QCOMPARE(first.queryValue(QStringLiteral("start_date")).left(10), today);
    QCOMPARE(first.queryValue(QStringLiteral("end_date")), first.queryValue(QStringLiteral("start_date")));
    QCOMPARE(m_screen->dayFilter()->button()->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    // Clears the recorded requests, so the count of 1 below refers only to the pick.
    server.clearRequests();
    auto *picker = qobject_cast<BoundedDatePicker *>(m_screen->dayFilter()->selectDate());
    QVERIFY(picker);
    picker->pick(QDate(2024, 3, 5));
    QTRY_COMPARE(server.requestsTo(QStringLiteral("GET"), kEntriesPath).size(), 1);
    const FakeBackOffice::Request picked = server.lastRequest();
    // A picked day is asked from its midnight, "2024-03-05 00:00:00", and the button shows it as
    // "05/03/2024".
    QCOMPARE(picked.queryValue(QStringLiteral("start_date")).left(19), QStringLiteral("2024-03-05 00:00:00"));
    QCOMPARE(picked.queryValue(QStringLiteral("end_date")), picked.queryValue(QStringLiteral("start_date")));
    QCOMPARE(m_screen->dayFilter()->button()->text(), QStringLiteral("05/03/2024"));
}

void TestEntryPage::onlyTheNewestAnswerApplies()
{
    QVERIFY(showEntries(Json::array({expenseEntry(1, "C", 7)})));
    FakeBackOffice &server = m_fixture->server;
    // The first pick's reply, a single row with id 8, is held back. The second pick is answered at
    // once with two rows.
    FakeBackOffice::Reply slow = FakeBackOffice::Reply::with(
        200, QByteArray::fromStdString(entriesAnswer(Json::array({expenseEntry(8, "C", 7)})).dump()));
    slow.held = true;
    server.clearScript();
    server.on(QStringLiteral("GET"), kEntriesPath, slow);
    qobject_cast<BoundedDatePicker *>(m_screen->dayFilter()->selectDate())->pick(QDate(2024, 3, 5));
    // Waits until the first pick's request is actually held before picking again.
    QTRY_COMPARE(server.heldCount(), 1);
    server.clearScript();
    server.onJson(QStringLiteral("GET"), kEntriesPath, 200,
                  entriesAnswer(Json::array({expenseEntry(9, "C", 7), expenseEntry(10, "D", 7)})));
    qobject_cast<BoundedDatePicker *>(m_screen->dayFilter()->selectDate())->pick(QDate(2024, 3, 6));
    QTRY_COMPARE(m_screen->model()->rowCount(), 2);
    // The stale one-row answer is released only after the newer answer has applied. The 200 ms
    // wait gives it time to arrive, and the rows must still be the newer pair starting with id 9.
    QCOMPARE(server.releaseHeld(), 1);
    QTest::qWait(200);
    QCOMPARE(m_screen->model()->rowCount(), 2);
    QCOMPARE(m_screen->model()->record(0).id, qint64(9));
}

void TestEntryPage::aFailedFetchAfterADayChangeClearsTheRows()
{
    QVERIFY(showEntries(Json::array({expenseEntry(1, "C", 7)})));
    m_fixture->server.clearScript();
    // A 500 reply for a new day must empty the table instead of leaving the earlier day's row on
    // screen.
    m_fixture->server.onJson(QStringLiteral("GET"), kEntriesPath, 500, {{"messages", "falhou"}});
    qobject_cast<BoundedDatePicker *>(m_screen->dayFilter()->selectDate())->pick(QDate(2024, 3, 5));
    QTRY_COMPARE(m_screen->model()->rowCount(), 0);
}

void TestEntryPage::aSaleEntryOpensItsSale()
{
    // Row 0 is an expense and row 1 is the sale with id 88.
    QVERIFY(showEntries(Json::array({expenseEntry(1, "D", 7), saleEntry(2, 88)})));
    FakeBackOffice &server = m_fixture->server;
    const QString salePath = QStringLiteral("/private/v1/sales/88");
    // A minimal sale detail, enough for the sale page to open.
    server.onJson(QStringLiteral("GET"), salePath,
                  200, {{"content",
                        {{"id", 88},
                         {"status", "DONE"},
                         {"created_at", "2024-05-01T09:15:00.000Z"},
                         {"total", "25.5"},
                         {"discount", "0.0"},
                         {"customer", {{"short_name", "Maria"}}},
                         {"salesman", {{"id", 3}, {"name", "Ana"}}},
                         {"cashier", {{"id", 7}}},
                         {"sale_items", Json::array({{{"qty", "1"}, {"price", "25.5"}, {"used_points", 0}}})}}}});
    QTableView *view = m_screen->table()->view();
    // The expense's "Relacionado" does nothing.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 3)).center());
    QTest::qWait(100);
    QCOMPARE(server.requestsTo(QStringLiteral("GET"), salePath).size(), 0);
    // The same click on the sale row must put `SalesInfo` on top.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 3)).center());
    QTRY_VERIFY(m_fixture->top<SalesInfo>());
    m_fixture->navigator().back();
    QTRY_VERIFY(!m_fixture->top<SalesInfo>());
    // Opens the sale a second way, through the selected row and the details button. Each opening
    // fetches the sale, so two requests are expected in total.
    m_screen->table()->setCurrentRow(1);
    m_screen->findChild<QPushButton *>(QStringLiteral("entriesDetails"))->click();
    QTRY_VERIFY(m_fixture->top<SalesInfo>());
    QCOMPARE(server.requestsTo(QStringLiteral("GET"), salePath).size(), 2);
}

void TestEntryPage::deletionSendsOncePerPressAndKeepsTheConfirmationOpen()
{
    QVERIFY(showEntries(Json::array({expenseEntry(5, "D", 7)})));
    FakeBackOffice &server = m_fixture->server;
    // The id 5 in this path comes from the entry built just above.
    const QString deletePath = QStringLiteral("/entries/5");
    // A held reply keeps the first deletion pending, so that further presses happen while it is
    // still in flight.
    FakeBackOffice::Reply held = FakeBackOffice::Reply::with(200, QByteArray(R"({"messages": "ok"})"));
    held.held = true;
    server.on(QStringLiteral("DELETE"), deletePath, held);
    m_screen->table()->setCurrentRow(0);
    m_screen->findChild<QPushButton *>(QStringLiteral("entriesDelete"))->click();
    QPointer<DeleteEntryDialog> dialog = m_fixture->top<DeleteEntryDialog>();
    QVERIFY(dialog);
    dialog->okButton()->click();
    QTRY_COMPARE(server.heldCount(), 1);
    dialog->okButton()->click();
    // Queued through the event loop, this press runs only during the wait below.
    QMetaObject::invokeMethod(dialog->okButton(), &QPushButton::click);
    // A second request would reach the server only once the event loop has run.
    QTest::qWait(200);
    // Only the first press reaches the server. Presses made while a deletion is pending send
    // nothing.
    QCOMPARE(server.requestsTo(QStringLiteral("DELETE"), deletePath).size(), 1);
    QCOMPARE(server.releaseHeld(), 1);
    // Once released, the success card appears and no error dialog does. The confirmation dialog
    // must still be the top page within 4 s.
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QVERIFY(!m_fixture->window->findChild<ErrorDialog *>());
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->top<DeleteEntryDialog>() == dialog.data(), 4000);
    // A later press sends the deletion again.
    server.clearScript();
    server.onJson(QStringLiteral("DELETE"), deletePath, 200, {{"messages", "ok"}});
    // The OK button is enabled again only after the pending deletion finishes. The next press must
    // then send a second request.
    QTRY_VERIFY(dialog->okButton()->isEnabled());
    dialog->okButton()->click();
    QTRY_COMPARE(server.requestsTo(QStringLiteral("DELETE"), deletePath).size(), 2);
}

void TestEntryPage::aRefusedDeletionShowsTheError()
{
    QVERIFY(showEntries(Json::array({expenseEntry(5, "D", 7)})));
    // The server refuses the deletion with a 422 status and a message.
    m_fixture->server.onJson(QStringLiteral("DELETE"), QStringLiteral("/entries/5"), 422, {{"messages", "não"}});
    m_screen->table()->setCurrentRow(0);
    m_screen->findChild<QPushButton *>(QStringLiteral("entriesDelete"))->click();
    QPointer<DeleteEntryDialog> dialog = m_fixture->top<DeleteEntryDialog>();
    QVERIFY(dialog);
    dialog->okButton()->click();
    // The refusal shows an error dialog, the confirmation dialog still exists and the row stays in
    // the table.
    QTRY_VERIFY(m_fixture->top<ErrorDialog>());
    QVERIFY(dialog);
    QCOMPARE(m_screen->model()->rowCount(), 1);
}

PDV_TEST_MAIN(TestEntryPage)
#include "tst_entry_page.moc"
