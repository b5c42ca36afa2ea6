/*
 * Tests the single-day filter fields built over BoundedDatePicker. Each case places a fresh field
 * as the only screen, opens its picker with selectDate, and checks four things: the calendar
 * bounds, the preselected day, what the callback receives after a pick, and the button's text and
 * icon. The finance field hands the picked day on twice, as start and end, while the sales and
 * appointment fields hand on one day. The sales look caps the calendar at today, and the
 * appointment look keeps a fixed upper bound. init builds and opens a new ShellFixture before
 * every test and cleanup destroys it, so no field or picker survives into the next case.
 */
#include <QCalendarWidget>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/widgets/bounded_date_picker.h"
#include "app/widgets/day_field.h"
#include "app/widgets/filter_month_page.h"
#include "app/widgets/icons.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

// The one-day fields of the sales list, the appointment form and the finance
// entries over the bounded picker: their bounds, what a pick hands on, and a
// dismissal.
class TestFilterDates : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts from a newly opened fixture, and placed() reaches the screen through this
    // fixture's navigator.
    void init() { m_fixture = std::make_unique<ShellFixture>(); m_fixture->open(); }
    void cleanup() { m_fixture.reset(); }

    void theFinanceFieldHandsThePickedDayAsStartAndEnd();
    void theSalesFieldOffersNoFutureDay();
    void aDismissedPickerChangesNothing();
    void bothFieldsShowACalendarAfterTheDay_data();
    void bothFieldsShowACalendarAfterTheDay();
    void eachDayFieldKeepsItsNameAndBounds_data();
    void eachDayFieldKeepsItsNameAndBounds();

private:
    // Puts the field in place of everything the navigator shows, so it is laid out and visible,
    // and returns the same pointer so the test keeps its concrete type.
    template<typename Field>
    Field *placed(Field *field)
    {
        m_fixture->navigator().replaceAll(field);
        return field;
    }

    std::unique_ptr<ShellFixture> m_fixture;
};

void TestFilterDates::theFinanceFieldHandsThePickedDayAsStartAndEnd()
{
    // Records every callback, so the test can check it ran exactly once and see both ends it was
    // given.
    QList<QPair<QDateTime, QDateTime>> calls;
    // The label passed here does not reach the accessible name: the name checked below is fixed
    // whatever this text is.
    auto *field = placed(new FilterMonthPage::FilterDate(
        QStringLiteral("ignorado"), QDateTime(QDate(2024, 1, 10), QTime(15, 20)),
        [&calls](QDateTime start, QDateTime end) { calls.append({start, end}); }));
    // The button shows only the day as dd/MM/yyyy; the 15:20 time of the initial value is not
    // shown.
    QCOMPARE(field->button()->text(), QStringLiteral("10/01/2024"));
    QCOMPARE(field->button()->accessibleName(), QStringLiteral("Data do Lançamento"));
    // selectDate returns the shown picker as a plain widget; the cast yields null if it is not a
    // BoundedDatePicker, and QVERIFY then stops the test.
    auto *picker = qobject_cast<BoundedDatePicker *>(field->selectDate());
    QVERIFY(picker);
    QCOMPARE(picker->calendar()->selectedDate(), QDate(2024, 1, 10));
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2100, 1, 1));
    // Picking 5 March 2024 must call back once, with midnight of that day as both start and end,
    // and must update the stored start and the button text.
    picker->pick(QDate(2024, 3, 5));
    QCOMPARE(calls.size(), 1);
    const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0));
    QCOMPARE(calls.first().first, midnight);
    QCOMPARE(calls.first().second, midnight);
    QCOMPARE(field->selectedStartDate(), midnight);
    QCOMPARE(field->button()->text(), QStringLiteral("05/03/2024"));
}

void TestFilterDates::theSalesFieldOffersNoFutureDay()
{
    QList<QDateTime> calls;
    // Starting at the current moment makes the selected day equal the picker's upper bound, today.
    auto *field = placed(new DayField::FilterDate(DayField::Look::salesList(), QStringLiteral("Data de Venda"),
                                                  QDateTime::currentDateTime(),
                                                  [&calls](QDateTime day) { calls.append(day); }));
    auto *picker = qobject_cast<BoundedDatePicker *>(field->selectDate());
    QVERIFY(picker);
    QCOMPARE(picker->calendar()->maximumDate(), QDate::currentDate());
    // A day three past the maximum is expected to arrive as today at midnight, so the pick is held
    // to the bound rather than refused.
    picker->pick(QDate::currentDate().addDays(3));
    QCOMPARE(calls, QList<QDateTime>{QDateTime(QDate::currentDate(), QTime(0, 0))});
}

void TestFilterDates::aDismissedPickerChangesNothing()
{
    int calls = 0;
    auto *field = placed(new DayField::FilterDate(DayField::Look::salesList(), QStringLiteral("Data de Venda"),
                                                  QDateTime(QDate(2024, 2, 1), QTime(9, 0)),
                                                  [&calls](QDateTime) { ++calls; }));
    // The QPointer turns null once the picker is deleted, which is how the dismissal is seen.
    QPointer<QWidget> picker = field->selectDate();
    QVERIFY(picker);
    picker->findChild<QPushButton *>(QStringLiteral("datePickerCancel"))->click();
    // Deletion may happen later in the event loop, so the check retries instead of checking once.
    QTRY_VERIFY(!picker);
    QCOMPARE(calls, 0);
    // The 09:00 time of the initial value is kept, since no day was handed on.
    QCOMPARE(field->selectedDate(), QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
}

void TestFilterDates::bothFieldsShowACalendarAfterTheDay_data()
{
    QTest::addColumn<bool>("finance");
    QTest::newRow("sales list") << false;
    QTest::newRow("finance entries") << true;
}

void TestFilterDates::bothFieldsShowACalendarAfterTheDay()
{
    QFETCH(bool, finance);
    const QDateTime day(QDate(2024, 1, 10), QTime(9, 0));
    QWidget *field = nullptr;
    QPushButton *button = nullptr;
    // Both looks must draw the DateRange glyph in colour 0x212121. The finance field draws it in a
    // separate label, and the sales field draws it inside its button.
    QImage expected = Icons::pixmap(Icons::Glyph::DateRange, QColor(0x21, 0x21, 0x21)).toImage();
    QImage shown;
    if (finance) {
        auto *entries = placed(new FilterMonthPage::FilterDate(QString(), day, [](QDateTime, QDateTime) {}));
        field = entries;
        button = entries->button();
        auto *icon = entries->findChild<QLabel *>(QStringLiteral("entryFilterDateIcon"));
        QVERIFY(icon);
        shown = icon->pixmap().toImage();
        // The icon sits beside the day, 5 to its right.
        QTRY_VERIFY(icon->isVisible());
        // Both points are mapped into the field's coordinates. The label's left edge must lie at
        // least 5 pixels past the button's right edge.
        QVERIFY(icon->mapTo(field, QPoint(0, 0)).x() >= button->mapTo(field, QPoint(button->width(), 0)).x() + 5);
    } else {
        auto *sales = placed(
            new DayField::FilterDate(DayField::Look::salesList(), QStringLiteral("Data de Venda"), day, [](QDateTime) {}));
        field = sales;
        button = sales->button();
        QVERIFY(!button->icon().isNull());
        // The icon is rendered at the expected image's size so the pixel comparison below compares
        // equal sizes.
        shown = button->icon().pixmap(expected.size()).toImage();
    }
    // Both images are converted to one format, so a difference only in pixel format cannot fail
    // equal pictures.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(button->text(), QStringLiteral("10/01/2024"));
}

void TestFilterDates::eachDayFieldKeepsItsNameAndBounds_data()
{
    QTest::addColumn<bool>("appointment");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("lastDay");
    // The sales row's upper bound is today, taken when the row is built. The appointment row's
    // bound is fixed at 2100-01-01.
    QTest::newRow("sales list") << false << QStringLiteral("salesFilterDate") << QDate::currentDate();
    QTest::newRow("appointment form") << true << QStringLiteral("appointmentFilterDate") << QDate(2100, 1, 1);
}

void TestFilterDates::eachDayFieldKeepsItsNameAndBounds()
{
    QFETCH(bool, appointment);
    QFETCH(QString, name);
    QFETCH(QDate, lastDay);
    const DayField::Look look = appointment ? DayField::Look::appointmentForm() : DayField::Look::salesList();
    const QDateTime day(QDate(2024, 1, 10), QTime(9, 0));
    auto *field = placed(new DayField::FilterDate(look, QStringLiteral("Dia"), day, [](QDateTime) {}));
    // The object names come from the look, not from the label passed in; the button's name is the
    // field's name plus "Button".
    QCOMPARE(field->objectName(), name);
    QCOMPARE(field->button()->objectName(), name + QStringLiteral("Button"));
    auto *picker = qobject_cast<BoundedDatePicker *>(field->selectDate());
    QVERIFY(picker);
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(picker->calendar()->maximumDate(), lastDay);
    QCOMPARE(picker->calendar()->selectedDate(), QDate(2024, 1, 10));
}

PDV_TEST_MAIN(TestFilterDates)
#include "tst_filter_dates.moc"
