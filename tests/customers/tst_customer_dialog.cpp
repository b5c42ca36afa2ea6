/*
 * Drives the customer dialog end to end against a scripted fake back office, by typing, clicking
 * and choosing as an operator would and then reading the widgets and the request bodies the server
 * recorded. Each test gets a fresh shell fixture from init(), whose fake server answers the list
 * requests, creates and updates, and also postal code lookups once the lookup base URL points at
 * it. The helpers show() and child() find the dialog and its widgets by object name, while type()
 * and choose() send real key clicks and the activated signal so the dialog's own masks and
 * handlers run. Request bodies are compared as dumped JSON text, so key order and value types both
 * count.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/routes/app_routes.h"
#include "app/views/customers/my_dialog.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "customers/customer_answers.h"
#include "platform/text_mask.h"
#include "support/customer_fixtures.h"
#include "support/shell_fixture.h"
#include "support/json_meta_type.h"
#include "support/test_registry.h"
#include "support/timed_success_card.h"

using namespace CustomerAnswers;


namespace {

// Path of the postal code lookup for the 8-digit code the tests type. The masked code with its
// hyphen is part of the path, and postalCodeNotCompleteSendsNothing treats any path under "/ws/"
// as a lookup.
const QString kCepPath = QStringLiteral("/ws/01310-100/json/");

// Mariana with her whole address.
Customer storedCustomer()
{
    // The fixture customer plus neighbourhood, complement and country, so edit tests start with
    // every address field filled and the update body carries them all.
    Customer customer = CustomerFixtures::mariana();
    customer.neighborhood = QStringLiteral("Bela Vista");
    customer.complement = QStringLiteral("Apto 12");
    customer.country = QStringLiteral("Brasil");
    return customer;
}

// The body of a create; the update adds "id" first and moves "short_name".
Json createBody(const QString &type, const QString &name, const QString &taxId, const QString &phone,
                const QString &email, qint64 cityId, qint64 stateId, const QString &address, const QString &zip,
                const QString &neighborhood, qint64 number, const QString &complement, qint64 channelId,
                const QString &birthdate)
{
    // Keys are listed in the order the dialog is expected to write a create, because tests compare
    // the whole dumped text and not just the values. The country is fixed at 1, and phones and
    // emails are each an array of one object.
    return Json{{"contributor_type", type.toStdString()},
                {"short_name", name.toStdString()},
                {"full_name", name.toStdString()},
                {"federal_tax_id", taxId.toStdString()},
                {"phones", Json::array({{{"number", phone.toStdString()}}})},
                {"emails", Json::array({{{"address", email.toStdString()}}})},
                {"city_id", cityId},
                {"state_id", stateId},
                {"country_id", 1},
                {"address", address.toStdString()},
                {"zip", zip.toStdString()},
                {"neighborhood", neighborhood.toStdString()},
                {"address_number", number},
                {"complement", complement.toStdString()},
                {"channel_id", channelId},
                {"birthdate", birthdate.toStdString()}};
}

// Compares JSON values as their serialized text, so QCOMPARE prints both sides and the number 12
// differs from the string "12".
QString dumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

class TestCustomerDialog : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls these around every test function and every data row, so each row starts with a
    // new shell and a new fake server.
    void init();
    void cleanup();

    void newCustomerOfEachType_data();
    void newCustomerOfEachType();
    void typeChangeClearsTheTaxIdAndKeepsTheBirthDate();
    void requiredInputs_data();
    void requiredInputs();
    void successCardClosesOnlyItself();
    void refusedSaveKeepsWhatWasTyped();
    void inertWhileSaving();
    void closeAndSendStandOneHeight();

    void editShowsTheStoredValues_data();
    void editShowsTheStoredValues();
    void storedTaxIdIsShownAndEditedWhole_data();
    void storedTaxIdIsShownAndEditedWhole();
    void editSendsTheUpdate();
    void customerWithoutIdIsCreated();
    void storedNumberThatIsNotWholeIsNotSent();

    void postalCodeLookup_data();
    void postalCodeLookup();
    void postalCodeNotCompleteSendsNothing_data();
    void postalCodeNotCompleteSendsNothing();
    void answerLongerThanItsFieldIsRefused_data();
    void answerLongerThanItsFieldIsRefused();
    void onlyTheNewestLookupFillsTheForm();
    void returnInThePostalCodeLooksUpWithoutSaving();

    void stateChosenByHandLoadsItsCitiesAndClearsTheCity();
    void cityAnswerForAStateNoLongerChosenIsDropped();
    void stateChosenAfterALookupClearsTheCity();

private:
    // By default every cities request gets the state-one list and a create succeeds with 201.
    void script(const Json &cities = spCities(), int createStatus = 201);
    // Without a customer the dialog creates a new one; with a customer it edits that customer.
    MyDialog *show(std::optional<Customer> customer = std::nullopt);
    template<typename T>
    T *child(MyDialog *dialog, const char *name) const
    {
        // Returns null with a warning naming the missing object; callers verify the result or
        // dereference it.
        T *widget = dialog->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qWarning("no %s", name);
        return widget;
    }
    void choose(MyDialog *dialog, const char *dropdown, const QString &entry);
    void type(MyDialog *dialog, const char *field, const QString &text);
    void fillRequired(MyDialog *dialog);
    void send(MyDialog *dialog);
    QList<FakeBackOffice::Request> posts() const;

    // Owns the shell window, navigator and fake server for one test; reset in cleanup().
    std::unique_ptr<ShellFixture> m_fixture;
};

void TestCustomerDialog::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    // The shell is opened before the token and the lookup base URL are set.
    m_fixture->open();
    // A stored token, so the dialog's back-office requests can be checked for their headers while
    // the postal lookup is not.
    ShellFixture::write("authToken", "token-1");
    // Points postal code lookups at the fake server, so kCepPath replies are served locally and
    // their requests recorded.
    Settings::instance().cepBaseUrl = m_fixture->server.baseUrl();
    script();
}

void TestCustomerDialog::script(const Json &cities, int createStatus)
{
    // Scripted list replies for states, channels and the given cities answer.
    scriptLists(m_fixture->server, cities);
    // A 201 answers with the new id 9; any other status answers with a messages body, which
    // refusedSaveKeepsWhatWasTyped expects the dialog not to show.
    m_fixture->server.onJson(QStringLiteral("POST"), kContacts, createStatus,
                             createStatus == 201 ? content({{"id", 9}}) : Json{{"messages", {"CPF já cadastrado"}}});
    // Updates go to the contacts path plus the stored customer's id, 5, and succeed.
    m_fixture->server.onJson(QStringLiteral("PUT"), kContacts + QStringLiteral("/5"), 200, content({{"id", 5}}));
}

void TestCustomerDialog::closeAndSendStandOneHeight()
{
    // Checks that the two buttons share a row and a height, and that the send button is no shorter
    // than the close button's size hint.
    MyDialog *dialog = show();
    QVERIFY(dialog);
    auto *close = child<QPushButton>(dialog, "customerCloseButton");
    auto *sendButton = child<QPushButton>(dialog, "customerSendButton");
    QVERIFY(close && sendButton);
    // Geometry only settles once the dialog is laid out and shown, hence the polling wait.
    QTRY_VERIFY(sendButton->isVisible());
    QCOMPARE(sendButton->height(), close->height());
    QVERIFY(sendButton->height() >= close->sizeHint().height());
    QCOMPARE(sendButton->y(), close->y());
}

void TestCustomerDialog::cleanup()
{
    // Destroying the fixture closes any dialog and cards left open, so nothing carries over to the
    // next row.
    m_fixture.reset();
}

MyDialog *TestCustomerDialog::show(std::optional<Customer> customer)
{
    QWidget *widget = Routes::customerDialog(std::move(customer));
    // The route's widget is shown through the navigator like any other dialog.
    m_fixture->navigator().showDialog(widget, true);
    // Null if the route builds some other widget; callers QVERIFY the result.
    auto *dialog = qobject_cast<MyDialog *>(widget);
    // Waits until the two scripted states and two channels are loaded, so combo lookups by text
    // find their entries; a timeout only warns.
    if (dialog && !QTest::qWaitFor([dialog] { return dialog->states().size() == 2 && dialog->channels().size() == 2; }))
        qWarning("the lists did not load");
    return dialog;
}

void TestCustomerDialog::choose(MyDialog *dialog, const char *dropdown, const QString &entry)
{
    auto *box = child<QComboBox>(dialog, dropdown);
    // Exact text match; -1 when the entry is absent.
    const int index = box->findText(entry);
    // A failure here only returns from this helper, and the test goes on with the failure
    // recorded.
    QVERIFY2(index >= 0, qPrintable(entry));
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so it
    // is emitted by hand to run the dialog's by-hand handlers.
    emit box->activated(index);
}

void TestCustomerDialog::type(MyDialog *dialog, const char *field, const QString &text)
{
    auto *edit = child<QLineEdit>(dialog, field);
    // Keys go through the field's mask and validation, so the text shown is what the dialog makes
    // of them; characters are added at the cursor, so callers clear first to replace.
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

void TestCustomerDialog::fillRequired(MyDialog *dialog)
{
    // Exactly the four fields requiredInputs treats as required; the 14-digit tax id suits the
    // default CNPJ mask used when no type is chosen.
    type(dialog, "customerName", QStringLiteral("Ana Souza"));
    type(dialog, "customerTaxId", QStringLiteral("11222333000181"));
    type(dialog, "customerEmail", QStringLiteral("ana@example.com"));
    type(dialog, "customerPhone", QStringLiteral("11987654321"));
}

void TestCustomerDialog::send(MyDialog *dialog)
{
    QTest::mouseClick(child<QPushButton>(dialog, "customerSendButton"), Qt::LeftButton);
}

QList<FakeBackOffice::Request> TestCustomerDialog::posts() const
{
    // Creates only; updates are PUTs to the id path.
    return m_fixture->server.requestsTo(QStringLiteral("POST"), kContacts);
}

void TestCustomerDialog::newCustomerOfEachType_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("contributorType");
    QTest::addColumn<QString>("nameHint");
    QTest::addColumn<QString>("taxHint");
    QTest::addColumn<QString>("typedTaxId");
    QTest::addColumn<QString>("shownTaxId");
    QTest::addColumn<bool>("birthDate");
    // With no type chosen the dialog behaves like a company (CNPJ hint, no birth date), but the
    // contributor type sent is empty.
    QTest::newRow("no type chosen") << "" << "" << "Nome Fantasia" << "CNPJ" << "11222333000181"
                                    << "11.222.333/0001-81" << false;
    QTest::newRow("person") << "Pessoa Física" << "CONTACT" << "Nome completo" << "CPF" << "12345678909"
                            << "123.456.789-09" << true;
    QTest::newRow("company") << "Pessoa Jurídica" << "COMPANY" << "Nome Fantasia" << "CNPJ" << "11222333000181"
                             << "11.222.333/0001-81" << false;
}

void TestCustomerDialog::newCustomerOfEachType()
{
    QFETCH(QString, entry);
    QFETCH(QString, contributorType);
    QFETCH(QString, nameHint);
    QFETCH(QString, taxHint);
    QFETCH(QString, typedTaxId);
    QFETCH(QString, shownTaxId);
    QFETCH(bool, birthDate);
    MyDialog *dialog = show();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("NOVO CLIENTE"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("NOVO CLIENTE"));
    // States are requested for country 1 as soon as the dialog opens.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kStates).first().queryValue(QStringLiteral("country_id")),
             QStringLiteral("1"));
    // No cities request is made until a state is chosen.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kCities).size(), 0);
    if (!entry.isEmpty())
        choose(dialog, "customerType", entry);
    QCOMPARE(child<QLineEdit>(dialog, "customerName")->placeholderText(), nameHint);
    QCOMPARE(child<QLineEdit>(dialog, "customerTaxId")->placeholderText(), taxHint);
    QCOMPARE(child<QWidget>(dialog, "customerBirthDate")->isVisible(), birthDate);

    // The trailing space is kept: the expected body below carries the name exactly as typed,
    // untrimmed.
    type(dialog, "customerName", QStringLiteral("Ana Souza "));
    type(dialog, "customerTaxId", typedTaxId);
    // 11 digits are grouped 3.3.3-2 and 14 digits 2.3.3/4-2.
    QCOMPARE(child<QLineEdit>(dialog, "customerTaxId")->text(), shownTaxId);
    if (birthDate) {
        // Eight digits come out as day/month/year with slashes.
        type(dialog, "customerBirthDate", QStringLiteral("20051990"));
        QCOMPARE(child<QLineEdit>(dialog, "customerBirthDate")->text(), QStringLiteral("20/05/1990"));
    }
    type(dialog, "customerEmail", QStringLiteral("ana@example.com"));
    type(dialog, "customerPhone", QStringLiteral("11987654321"));
    QCOMPARE(child<QLineEdit>(dialog, "customerPhone")->text(), QStringLiteral("(11) 98765-4321"));
    type(dialog, "customerZip", QStringLiteral("01310100"));
    // Eight digits show as 5-3 with a hyphen.
    QCOMPARE(child<QLineEdit>(dialog, "customerZip")->text(), QStringLiteral("01310-100"));
    type(dialog, "customerNumber", QStringLiteral("15a7"));
    // Letters are dropped as typed, so "15a7" keeps only 1, 5 and 7.
    QCOMPARE(child<QLineEdit>(dialog, "customerNumber")->text(), QStringLiteral("157"));
    // The guarded pointer goes null once the dialog is deleted, which is how closing is checked.
    QPointer<MyDialog> open(dialog);
    send(dialog);
    // Sending does not close the dialog; it waits for the server's answer.
    QVERIFY(m_fixture->navigator().indexOf(dialog) >= 0); // open until the answer

    QTRY_COMPARE(posts().size(), 1);
    // In the body the tax id and zip are digits only, the phone is the masked text, the number is
    // the integer 157, unchosen city, state and channel are 0, and the birth date is the shown
    // text or empty.
    const Json expected = createBody(contributorType, QStringLiteral("Ana Souza "), TextMask::digitsOf(typedTaxId),
                                     QStringLiteral("(11) 98765-4321"), QStringLiteral("ana@example.com"), 0, 0, {},
                                     QStringLiteral("01310100"), {}, 157, {}, 0,
                                     birthDate ? QStringLiteral("20/05/1990") : QString());
    QCOMPARE(posts().first().bodyText(), QString::fromStdString(expected.dump()));
    // After a successful create a success card is shown for two seconds, and the dialog closes.
    expectTwoSecondSuccessCard(m_fixture->navigator(), QStringLiteral("Cadastro concluído com sucesso!"));
    QVERIFY(!open);
}

void TestCustomerDialog::typeChangeClearsTheTaxIdAndKeepsTheBirthDate()
{
    MyDialog *dialog = show();
    choose(dialog, "customerType", QStringLiteral("Pessoa Física"));
    type(dialog, "customerBirthDate", QStringLiteral("20051990"));
    type(dialog, "customerTaxId", QStringLiteral("12345678909"));
    // Switching type clears the tax id, since the CPF digits do not fit the CNPJ mask, and hides
    // the birth date field without clearing its value.
    choose(dialog, "customerType", QStringLiteral("Pessoa Jurídica"));
    QCOMPARE(child<QLineEdit>(dialog, "customerTaxId")->text(), QString());
    QVERIFY(!child<QWidget>(dialog, "customerBirthDate")->isVisible());
    type(dialog, "customerName", QStringLiteral("Loja"));
    type(dialog, "customerTaxId", QStringLiteral("11222333000181"));
    type(dialog, "customerEmail", QStringLiteral("loja@example.com"));
    type(dialog, "customerPhone", QStringLiteral("1133334444"));
    send(dialog);
    QTRY_COMPARE(posts().size(), 1);
    const Json body = posts().first().json();
    QCOMPARE(dumped(body["contributor_type"]), dumped(Json("COMPANY")));
    // The hidden birth date typed under the person type is still sent for a company.
    QCOMPARE(dumped(body["birthdate"]), dumped(Json("20/05/1990")));
    QCOMPARE(dumped(body["federal_tax_id"]), dumped(Json("11222333000181")));
    // Ten digits fill the first ten slots of the 11-digit phone mask, so the last group has three
    // digits and the body carries that masked text.
    QCOMPARE(dumped(body["phones"][0]["number"]), dumped(Json("(11) 33334-444")));
}

void TestCustomerDialog::requiredInputs_data()
{
    QTest::addColumn<QStringList>("left");
    // Each row names the fields left empty after a full fill.
    QTest::newRow("name") << QStringList{"customerName"};
    QTest::newRow("tax id") << QStringList{"customerTaxId"};
    QTest::newRow("e-mail") << QStringList{"customerEmail"};
    QTest::newRow("phone") << QStringList{"customerPhone"};
    QTest::newRow("all four") << QStringList{"customerName", "customerTaxId", "customerEmail", "customerPhone"};
}

void TestCustomerDialog::requiredInputs()
{
    QFETCH(QStringList, left);
    MyDialog *dialog = show();
    fillRequired(dialog);
    for (const QString &name : left)
        dialog->findChild<QLineEdit *>(name)->clear();
    // Nothing shows while typing.
    for (const QString &name : left)
        QVERIFY(!dialog->findChild<QLabel *>(name + QStringLiteral("Error"))->isVisible());
    send(dialog);
    // After a send, the "<field>Error" label shows for exactly the empty fields, each with the
    // same message.
    for (const char *name : {"customerName", "customerTaxId", "customerEmail", "customerPhone"}) {
        auto *error = dialog->findChild<QLabel *>(QString::fromLatin1(name) + QStringLiteral("Error"));
        const bool empty = left.contains(QString::fromLatin1(name));
        QCOMPARE(error->isVisible(), empty);
        if (empty)
            QCOMPARE(error->text(), QStringLiteral("Digite algo"));
    }
    // Gives a wrongly sent create time to reach the server before checking that none did.
    QTest::qWait(100);
    QVERIFY(posts().isEmpty());
    QVERIFY(m_fixture->navigator().indexOf(dialog) >= 0);
}

void TestCustomerDialog::successCardClosesOnlyItself()
{
    MyDialog *dialog = show();
    fillRequired(dialog);
    send(dialog);
    // The card appears only once the create has succeeded.
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QPointer<SuccessCard> card = m_fixture->top<SuccessCard>();
    // Something opened over the card before its delay ends stays open.
    auto *other = new QWidget;
    other->setObjectName(QStringLiteral("otherDialog"));
    // Opened over the card while the card's two-second delay is still running.
    m_fixture->navigator().showDialog(other, true);
    // The card still closes on its own timer; the 4000 ms limit leaves room beyond the two
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!card, 4000);
    // Only the card went away; the dialog opened above it stays on top.
    QCOMPARE(m_fixture->navigator().top(), other);
}

void TestCustomerDialog::refusedSaveKeepsWhatWasTyped()
{
    // The create is refused with 422, so the server's messages body is sent back.
    script(spCities(), 422);
    MyDialog *dialog = show();
    fillRequired(dialog);
    // The values are read before sending, to compare with what survives the refusal.
    const ApiService::CustomerValues typed = dialog->values();
    send(dialog);
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    QCOMPARE(m_fixture->top<ResultDialog>()->title(), QStringLiteral("Erro"));
    // A fixed message, not the server's messages text.
    QCOMPARE(m_fixture->top<ResultDialog>()->text(), QStringLiteral("Não foi possível realizar o cadastro!"));
    QCOMPARE(m_fixture->top<ResultDialog>()->button()->text(), QStringLiteral("Fechar"));
    QTest::mouseClick(m_fixture->top<ResultDialog>()->button(), Qt::LeftButton);
    // Closing the error returns to the same dialog, enabled and still holding the typed values.
    QCOMPARE(m_fixture->top<MyDialog>(), dialog);
    QVERIFY(dialog->isEnabled());
    QCOMPARE(dialog->values().name, typed.name);
    QCOMPARE(dialog->values().federalTaxId, typed.federalTaxId);
    QCOMPARE(dialog->values().email, typed.email);
    QCOMPARE(dialog->values().phone, typed.phone);
    // Sent again, it closes once stored.
    QPointer<MyDialog> open(dialog);
    // The next create gets a 201, so the second send stores the customer and closes the dialog.
    script(spCities(), 201);
    send(dialog);
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QTRY_VERIFY(!open);
    // Both the refused and the accepted create reached the server.
    QCOMPARE(posts().size(), 2);
}

void TestCustomerDialog::inertWhileSaving()
{
    scriptLists(m_fixture->server);
    // A held reply is not answered until releaseHeld(), which keeps the dialog in its saving
    // state.
    FakeBackOffice::Reply held = FakeBackOffice::Reply::with(201, R"({"content":{"id":9}})");
    held.held = true;
    m_fixture->server.on(QStringLiteral("POST"), kContacts, held);
    MyDialog *dialog = show();
    fillRequired(dialog);
    QPointer<MyDialog> open(dialog);
    send(dialog);
    // One request is held, so the first send reached the server.
    QTRY_COMPARE(m_fixture->server.heldCount(), 1);
    // While saving, a second send, Escape on the window and a click on the barrier outside the
    // dialog must each do nothing.
    send(dialog);
    QTest::keyClick(m_fixture->window.get(), Qt::Key_Escape);
    QWidget *barrier = m_fixture->window->findChild<QWidget *>(QStringLiteral("dialogBarrier"));
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_fixture->top<MyDialog>(), dialog);
    // Still exactly one held request, so the second send posted nothing.
    QCOMPARE(m_fixture->server.releaseHeld(), 1);
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QTRY_VERIFY(!open);
    // Once released, the single create closes the dialog, and no other POST was made.
    QCOMPARE(posts().size(), 1);
}

void TestCustomerDialog::editShowsTheStoredValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // An 8-digit zip is masked, an already masked one is kept, and any other length is shown as
    // stored.
    QTest::newRow("zip of 8") << "zip" << "01310100" << "01310-100";
    QTest::newRow("zip masked already") << "zip" << "01310-100" << "01310-100";
    QTest::newRow("zip of 7") << "zip" << "0131010" << "0131010";
    // A stored number 0 shows as an empty field.
    QTest::newRow("number 0") << "addressNumber" << "0" << "";
    QTest::newRow("number") << "addressNumber" << "1578" << "1578";
    // ISO dates and date-times show the date as written, day/month/year, with no shift to another
    // time zone: midnight UTC and a time late in the day with a negative offset both keep their
    // own day.
    QTest::newRow("birth date") << "birthDate" << "1990-05-20" << "20/05/1990";
    QTest::newRow("birth date-time at midnight UTC") << "birthDate" << "1990-05-20T00:00:00.000Z" << "20/05/1990";
    QTest::newRow("birth date-time late in the day") << "birthDate" << "1990-05-20T23:30:00-03:00" << "20/05/1990";
    // São Paulo's clocks went from 00:00 to 01:00 that day: its midnight never was.
    QTest::newRow("birth date-time in a daylight-saving gap") << "birthDate" << "2012-10-21T00:00:00" << "21/10/2012";
    // Text that is not an ISO date, or that is not a valid date, is shown unchanged.
    QTest::newRow("birth date not ISO kept") << "birthDate" << "20/05/1990" << "20/05/1990";
    QTest::newRow("birth date unreadable kept") << "birthDate" << "1990-13-45" << "1990-13-45";
    QTest::newRow("empty birth date") << "birthDate" << "" << "";
}

void TestCustomerDialog::editShowsTheStoredValues()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Customer customer = storedCustomer();
    const char *input = nullptr;
    // Maps the row's field name to the Customer member to preset and the input that shows it.
    if (field == QLatin1String("zip")) {
        customer.zip = stored;
        input = "customerZip";
    } else if (field == QLatin1String("addressNumber")) {
        customer.addressNumber = stored;
        input = "customerNumber";
    } else {
        customer.birthDate = stored;
        input = "customerBirthDate";
    }
    MyDialog *dialog = show(customer);
    QCOMPARE(dialog->title(), QStringLiteral("EDITAR CLIENTE"));
    QCOMPARE(child<QLineEdit>(dialog, input)->text(), shown);
    // Only birth date rows go on to save, to check what is sent.
    if (field != QLatin1String("birthDate"))
        return;
    // The birth date is sent as shown.
    send(dialog);
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("PUT"), kContacts + QStringLiteral("/5")).size(), 1);
    // The update carries the birth date as shown, for example day/month/year, not as stored.
    QCOMPARE(dumped(m_fixture->server.lastRequest().json()["birthdate"]), dumped(Json(shown.toStdString())));
}

void TestCustomerDialog::storedTaxIdIsShownAndEditedWhole_data()
{
    QTest::addColumn<QString>("personType");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Masking happens only when the digit count fits the type: 11 for CONTACT, 14 for COMPANY or
    // for an empty type. Punctuation already in place is kept.
    QTest::newRow("CPF of a person") << "CONTACT" << "12345678909" << "123.456.789-09";
    QTest::newRow("CPF with punctuation") << "CONTACT" << "123.456.789-09" << "123.456.789-09";
    QTest::newRow("CNPJ of a company") << "COMPANY" << "11222333000181" << "11.222.333/0001-81";
    QTest::newRow("CNPJ with punctuation") << "COMPANY" << "11.222.333/0001-81" << "11.222.333/0001-81";
    QTest::newRow("CNPJ without a type") << "" << "11222333000181" << "11.222.333/0001-81";
    QTest::newRow("empty") << "CONTACT" << "" << "";
    // Digits that do not match the person type: as stored, never cut.
    QTest::newRow("CNPJ of a person") << "CONTACT" << "11222333000181" << "11222333000181";
    QTest::newRow("CPF of a company") << "COMPANY" << "12345678909" << "12345678909";
    QTest::newRow("CPF without a type") << "" << "123.456.789-09" << "123.456.789-09";
    QTest::newRow("more digits than a CNPJ") << "COMPANY" << "112223330001819" << "112223330001819";
    QTest::newRow("fewer digits than a CPF") << "CONTACT" << "1234567" << "1234567";
}

// Shown, then its last digit deleted and typed again: every digit is still
// there and every digit is sent.
void TestCustomerDialog::storedTaxIdIsShownAndEditedWhole()
{
    QFETCH(QString, personType);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Customer customer = storedCustomer();
    customer.contributorType = personType;
    customer.federalTaxId = stored;
    MyDialog *dialog = show(customer);
    auto *taxId = child<QLineEdit>(dialog, "customerTaxId");
    QCOMPARE(taxId->text(), shown);
    // An empty tax id has no last digit to retype.
    if (!stored.isEmpty()) {
        taxId->setFocus();
        QTest::keyClick(taxId, Qt::Key_End);
        QTest::keyClick(taxId, Qt::Key_Backspace);
        // The last stored character is a digit in every row, so it goes back where it was deleted.
        QTest::keyClicks(taxId, stored.right(1));
        QCOMPARE(taxId->text(), shown);
    }
    // Whatever is shown, values() yields only the digits of the stored text.
    QCOMPARE(dialog->values().federalTaxId, TextMask::digitsOf(stored));
}

void TestCustomerDialog::editSendsTheUpdate()
{
    MyDialog *dialog = show(storedCustomer());
    // The stored state's two cities are loaded for the edit.
    QTRY_COMPARE(dialog->cities().size(), 2);
    // The cities request for state 1 is the last one, so it follows the state and channel lists.
    QCOMPARE(m_fixture->server.lastRequest().path, kCities);
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kCities).first().queryValue(QStringLiteral("state_id")),
             QStringLiteral("1"));
    QCOMPARE(child<QComboBox>(dialog, "customerType")->currentText(), QStringLiteral("Pessoa Física"));
    QCOMPARE(child<QComboBox>(dialog, "customerChannel")->currentText(), QStringLiteral("Indicação"));
    QCOMPARE(child<QComboBox>(dialog, "customerState")->currentText(), QStringLiteral("São Paulo"));
    QCOMPARE(child<QComboBox>(dialog, "customerCity")->currentText(), QStringLiteral("São Paulo"));
    QCOMPARE(child<QComboBox>(dialog, "customerCountry")->currentText(), QStringLiteral("Brasil"));
    QCOMPARE(child<QLineEdit>(dialog, "customerName")->text(), QStringLiteral("Mariana Costa"));
    QPointer<MyDialog> open(dialog);
    send(dialog);
    const QString path = kContacts + QStringLiteral("/5");
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("PUT"), path).size(), 1);
    // The update body begins with id, short_name and contributor_type; the create body's other
    // keys follow in their own order, skipping any already present.
    Json expected = Json{{"id", 5}, {"short_name", "Mariana Costa"}, {"contributor_type", "CONTACT"}};
    Json rest = createBody(QStringLiteral("CONTACT"), QStringLiteral("Mariana Costa"), QStringLiteral("12345678909"),
                           QStringLiteral("(11) 98765-4321"), QStringLiteral("mariana@example.com"), 11, 1,
                           QStringLiteral("Avenida Paulista"), QStringLiteral("01310100"), QStringLiteral("Bela Vista"),
                           1578, QStringLiteral("Apto 12"), 2, QStringLiteral("20/05/1990"));
    for (auto it = rest.begin(); it != rest.end(); ++it) {
        if (!expected.contains(it.key()))
            expected[it.key()] = it.value();
    }
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("PUT"), path).first().bodyText(),
             QString::fromStdString(expected.dump()));
    // An edit with an id never creates.
    QVERIFY(posts().isEmpty());
    expectTwoSecondSuccessCard(m_fixture->navigator(), QStringLiteral("Cadastro concluído com sucesso!"));
    QVERIFY(!open);
}

void TestCustomerDialog::customerWithoutIdIsCreated()
{
    Customer customer = storedCustomer();
    // Without an id the dialog still shows as an edit, but it saves by POST as a create.
    customer.id.reset();
    MyDialog *dialog = show(customer);
    QCOMPARE(dialog->title(), QStringLiteral("EDITAR CLIENTE"));
    send(dialog);
    QTRY_COMPARE(posts().size(), 1);
    QCOMPARE(dumped(posts().first().json()["short_name"]), dumped(Json("Mariana Costa")));
}

void TestCustomerDialog::storedNumberThatIsNotWholeIsNotSent()
{
    Customer customer = storedCustomer();
    customer.addressNumber = QStringLiteral("12A");
    MyDialog *dialog = show(customer);
    auto *number = child<QLineEdit>(dialog, "customerNumber");
    auto *error = child<QLabel>(dialog, "customerNumberError");
    // A stored number that is not whole is shown as stored, with its error visible at once, and
    // sending does nothing until it is corrected.
    QCOMPARE(number->text(), QStringLiteral("12A"));
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(), QStringLiteral("Digite apenas números"));
    send(dialog);
    QTest::qWait(100);
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("PUT"), kContacts + QStringLiteral("/5")).isEmpty());
    QVERIFY(m_fixture->navigator().indexOf(dialog) >= 0);

    // Cleared first, since type() adds to the text already there.
    number->clear();
    type(dialog, "customerNumber", QStringLiteral("12"));
    send(dialog);
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("PUT"), kContacts + QStringLiteral("/5")).size(), 1);
    // The corrected number is sent as the integer 12.
    QCOMPARE(dumped(m_fixture->server.lastRequest().json()["address_number"]), dumped(Json(12)));
}

void TestCustomerDialog::postalCodeLookup_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("status");
    QTest::addColumn<Json>("answer");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("neighborhood");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("dialogText");
    // Answers use the lookup service's keys: street, neighbourhood, city and state code.
    const Json saoPaulo = {{"cep", "01310-100"},  {"logradouro", "Avenida Paulista"}, {"bairro", "Bela Vista"},
                           {"localidade", "SAO PAULO"}, {"uf", "SP"}};
    Json unknownCity = saoPaulo;
    unknownCity["localidade"] = "Cidade Nova";
    Json noNeighbourhood = saoPaulo;
    noNeighbourhood["bairro"] = nullptr;
    Json otherUf = saoPaulo;
    otherUf["uf"] = "RJ";
    // The city is matched by name regardless of case and accents; the country is filled once a
    // state matches.
    QTest::newRow("found, city by name without accents") << false << 200 << saoPaulo << "Avenida Paulista"
                                                          << "Bela Vista" << "São Paulo" << "São Paulo" << "Brasil"
                                                          << "";
    QTest::newRow("found by Enter") << true << 200 << saoPaulo << "Avenida Paulista" << "Bela Vista" << "São Paulo"
                                    << "São Paulo" << "Brasil" << "";
    // An unknown city leaves the city empty, but the street, neighbourhood, state and country are
    // still filled.
    QTest::newRow("city not in the list") << false << 200 << unknownCity << "Avenida Paulista" << "Bela Vista"
                                          << "São Paulo" << "" << "Brasil" << "";
    // A null neighbourhood fills the street and then stops: no neighbourhood, state, city or
    // country.
    QTest::newRow("neighbourhood missing: stops after the street")
        << false << 200 << noNeighbourhood << "Avenida Paulista" << "" << "" << "" << "" << "";
    // An unknown state code leaves the state, city and country empty.
    QTest::newRow("no state with that UF") << false << 200 << otherUf << "Avenida Paulista" << "Bela Vista" << ""
                                           << "" << "" << "";
    // An answer flagged as an error shows a dialog and fills nothing; a 500 fills nothing and
    // shows no dialog.
    QTest::newRow("erro") << false << 200 << Json{{"erro", true}} << "" << "" << "" << "" << ""
                          << "CEP não encontrado!";
    QTest::newRow("failure") << false << 500 << Json{{"erro", true}} << "" << "" << "" << "" << "" << "";
}

void TestCustomerDialog::postalCodeLookup()
{
    QFETCH(bool, byEnter);
    QFETCH(int, status);
    QFETCH(Json, answer);
    QFETCH(QString, address);
    QFETCH(QString, neighborhood);
    QFETCH(QString, state);
    QFETCH(QString, city);
    QFETCH(QString, country);
    QFETCH(QString, dialogText);
    // Added after init's script, so this answer serves the lookup for the typed code.
    m_fixture->server.onJson(QStringLiteral("GET"), kCepPath, status, answer);
    MyDialog *dialog = show();
    type(dialog, "customerZip", QStringLiteral("01310100"));
    if (byEnter)
        QTest::keyClick(child<QLineEdit>(dialog, "customerZip"), Qt::Key_Return);
    else
        QTest::mouseClick(child<QPushButton>(dialog, "customerCepButton"), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kCepPath).size(), 1);
    const FakeBackOffice::Request lookup = m_fixture->server.requestsTo(QStringLiteral("GET"), kCepPath).first();
    // The lookup goes out without the back-office headers the dialog's other requests carry.
    QVERIFY(!lookup.hasHeader("Authorization"));
    QVERIFY(!lookup.hasHeader("X-Company-Id"));
    QVERIFY(!lookup.hasHeader("X-Origin"));

    if (!dialogText.isEmpty()) {
        QTRY_VERIFY(m_fixture->top<ResultDialog>());
        QCOMPARE(m_fixture->top<ResultDialog>()->title(), QStringLiteral("Erro"));
        QCOMPARE(m_fixture->top<ResultDialog>()->text(), dialogText);
        QCOMPARE(m_fixture->top<ResultDialog>()->button()->text(), QStringLiteral("Fechar"));
    }
    // Waits on the last change each row expects: the city, the cities loading for the matched
    // state, or a fixed pause when nothing should change.
    if (!city.isEmpty())
        QTRY_COMPARE(child<QComboBox>(dialog, "customerCity")->currentText(), city);
    else if (!state.isEmpty())
        QTRY_COMPARE(dialog->cities().size(), 2);
    else
        QTest::qWait(150);
    // Unless an error dialog was expected, the lookup opened nothing over the dialog.
    if (dialogText.isEmpty())
        QCOMPARE(m_fixture->top<MyDialog>(), dialog);
    QCOMPARE(child<QLineEdit>(dialog, "customerAddress")->text(), address);
    QCOMPARE(child<QLineEdit>(dialog, "customerNeighborhood")->text(), neighborhood);
    QCOMPARE(child<QComboBox>(dialog, "customerState")->currentText(), state);
    QCOMPARE(child<QComboBox>(dialog, "customerCity")->currentText(), city);
    QCOMPARE(child<QComboBox>(dialog, "customerCountry")->currentText(), country);
    // The zip keeps its masked text after any lookup outcome.
    QCOMPARE(child<QLineEdit>(dialog, "customerZip")->text(), QStringLiteral("01310-100"));
}

void TestCustomerDialog::postalCodeNotCompleteSendsNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("five digits") << "01310";
    QTest::newRow("seven digits") << "0131010";
}

void TestCustomerDialog::postalCodeNotCompleteSendsNothing()
{
    QFETCH(QString, typed);
    m_fixture->server.onJson(QStringLiteral("GET"), kCepPath, 200, Json{{"erro", true}});
    MyDialog *dialog = show();
    type(dialog, "customerZip", typed);
    // Both the button and Return are tried on every incomplete code.
    QTest::mouseClick(child<QPushButton>(dialog, "customerCepButton"), Qt::LeftButton);
    QTest::keyClick(child<QLineEdit>(dialog, "customerZip"), Qt::Key_Return);
    // Gives any wrongly sent lookup time to be recorded.
    QTest::qWait(200);
    for (const FakeBackOffice::Request &request : m_fixture->server.requests())
        QVERIFY2(!request.path.startsWith(QStringLiteral("/ws/")), qPrintable(request.path));
    QCOMPARE(m_fixture->top<MyDialog>(), dialog);
}

void TestCustomerDialog::answerLongerThanItsFieldIsRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("street") << "logradouro";
    QTest::newRow("neighbourhood") << "bairro";
}

// A field would cut the text: the answer is refused whole, with a message.
void TestCustomerDialog::answerLongerThanItsFieldIsRefused()
{
    QFETCH(QString, key);
    MyDialog *dialog = show();
    // The target field's own maxLength, so the answer's text is always one character too long for
    // it.
    const int room = child<QLineEdit>(dialog, key == QLatin1String("bairro") ? "customerNeighborhood" : "customerAddress")
                         ->maxLength();
    Json answer = {{"cep", "01310-100"}, {"logradouro", "Avenida Paulista"}, {"bairro", "Bela Vista"},
                   {"localidade", "São Paulo"}, {"uf", "SP"}};
    answer[key.toStdString()] = std::string(std::size_t(room) + 1, 'a');
    m_fixture->server.onJson(QStringLiteral("GET"), kCepPath, 200, answer);
    type(dialog, "customerZip", QStringLiteral("01310100"));
    QTest::mouseClick(child<QPushButton>(dialog, "customerCepButton"), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    QCOMPARE(m_fixture->top<ResultDialog>()->title(), QStringLiteral("Erro"));
    QCOMPARE(m_fixture->top<ResultDialog>()->text(), QStringLiteral("Endereço do CEP longo demais!"));
    // Nothing is filled, not even the field whose text would have fit, and no state is chosen.
    QCOMPARE(child<QLineEdit>(dialog, "customerAddress")->text(), QString());
    QCOMPARE(child<QLineEdit>(dialog, "customerNeighborhood")->text(), QString());
    QCOMPARE(child<QComboBox>(dialog, "customerState")->currentIndex(), -1);
}

// The first lookup answers after the second: only the second fills the form.
void TestCustomerDialog::onlyTheNewestLookupFillsTheForm()
{
    const Json paulista = {{"logradouro", "Avenida Paulista"}, {"bairro", "Bela Vista"},
                           {"localidade", "São Paulo"}, {"uf", "SP"}};
    const Json afonsoPena = {{"logradouro", "Avenida Afonso Pena"}, {"bairro", "Centro"},
                             {"localidade", "Belo Horizonte"}, {"uf", "MG"}};
    // Cities requests get the state with code MG's list, so the second lookup's city can be
    // matched.
    scriptLists(m_fixture->server, mgCities());
    // The first code's answer comes 600 ms late; the second code is answered at once.
    m_fixture->server.on(QStringLiteral("GET"), kCepPath, delayed(paulista, 600));
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/ws/30130-100/json/"), 200, afonsoPena);
    MyDialog *dialog = show();
    auto *zip = child<QLineEdit>(dialog, "customerZip");
    type(dialog, "customerZip", QStringLiteral("01310100"));
    QTest::keyClick(zip, Qt::Key_Return);
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kCepPath).size(), 1);
    zip->clear();
    type(dialog, "customerZip", QStringLiteral("30130100"));
    QTest::keyClick(zip, Qt::Key_Return);
    // By now the second lookup has filled the form.
    QTRY_COMPARE(child<QComboBox>(dialog, "customerCity")->currentText(), QStringLiteral("Belo Horizonte"));
    // The wait runs past the late first answer, so any overwrite would already be visible.
    QTest::qWait(900);
    QCOMPARE(child<QLineEdit>(dialog, "customerAddress")->text(), QStringLiteral("Avenida Afonso Pena"));
    QCOMPARE(child<QLineEdit>(dialog, "customerNeighborhood")->text(), QStringLiteral("Centro"));
    QCOMPARE(child<QComboBox>(dialog, "customerState")->currentText(), QStringLiteral("Minas Gerais"));
    QCOMPARE(child<QComboBox>(dialog, "customerCity")->currentText(), QStringLiteral("Belo Horizonte"));
    // The dialog's stored city name also follows the second lookup.
    QCOMPARE(dialog->cityName(), QStringLiteral("Belo Horizonte"));
}

// With every required field filled, a scanner's or the operator's Return in
// the postal code runs the lookup; the dialog is not saved and stays open.
void TestCustomerDialog::returnInThePostalCodeLooksUpWithoutSaving()
{
    m_fixture->server.onJson(QStringLiteral("GET"), kCepPath, 200,
                             {{"cep", "01310-100"}, {"logradouro", "Avenida Paulista"}, {"bairro", "Bela Vista"},
                              {"uf", "SP"}, {"localidade", "São Paulo"}});
    MyDialog *dialog = show();
    fillRequired(dialog);
    type(dialog, "customerZip", QStringLiteral("01310100"));
    // The zip must hold focus, so Return goes to that field and not to a default button.
    QWidget *focused = QApplication::focusWidget();
    QCOMPARE(focused, child<QLineEdit>(dialog, "customerZip"));
    QTest::keyClick(focused, Qt::Key_Return);

    QTRY_COMPARE(child<QLineEdit>(dialog, "customerAddress")->text(), QStringLiteral("Avenida Paulista"));
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kCepPath).size(), 1);
    // Gives a wrongly sent create time to arrive before checking that none did.
    QTest::qWait(100);
    QVERIFY(posts().isEmpty());
    QCOMPARE(m_fixture->top<MyDialog>(), dialog);
}

void TestCustomerDialog::stateChosenByHandLoadsItsCitiesAndClearsTheCity()
{
    MyDialog *dialog = show(storedCustomer());
    QTRY_COMPARE(child<QComboBox>(dialog, "customerCity")->currentText(), QStringLiteral("São Paulo"));
    // Cities requests from now on get the second state's list.
    script(mgCities());
    choose(dialog, "customerState", QStringLiteral("Minas Gerais"));
    // The city is cleared as soon as the state changes, before the new cities arrive.
    QCOMPARE(dialog->cityText(), QString());
    QTRY_COMPARE(dialog->cities().size(), 2);
    QTRY_COMPARE(dialog->cities().first().name, std::optional<QString>(QStringLiteral("Belo Horizonte")));
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kCities).last().queryValue(QStringLiteral("state_id")),
             QStringLiteral("2"));
    // No city is chosen from the new list.
    QCOMPARE(child<QComboBox>(dialog, "customerCity")->currentIndex(), -1);
    send(dialog);
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("PUT"), kContacts + QStringLiteral("/5")).size(), 1);
    const Json body = m_fixture->server.lastRequest().json();
    QCOMPARE(dumped(body["state_id"]), dumped(Json(2)));
    // The update sends the new state with city 0.
    QCOMPARE(dumped(body["city_id"]), dumped(Json(0)));
}

// The first state's cities arrive after the second state's: they are dropped.
void TestCustomerDialog::cityAnswerForAStateNoLongerChosenIsDropped()
{
    // Replaces init's replies, so the two delayed cities answers below serve the two cities
    // requests.
    m_fixture->server.clearScript();
    m_fixture->server.onJson(QStringLiteral("GET"), kStates, 200, states());
    m_fixture->server.onJson(QStringLiteral("GET"), kChannels, 200, channels());
    // The first cities request is answered 600 ms late with the first state's list, the second at
    // once with the second state's list.
    m_fixture->server.on(QStringLiteral("GET"), kCities, delayed(spCities(), 600));
    m_fixture->server.on(QStringLiteral("GET"), kCities, delayed(mgCities(), 0));
    MyDialog *dialog = show();
    choose(dialog, "customerState", QStringLiteral("São Paulo"));
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kCities).size(), 1);
    choose(dialog, "customerState", QStringLiteral("Minas Gerais"));
    QTRY_COMPARE(dialog->cities().size(), 2);
    QCOMPARE(dialog->cities().first().name, std::optional<QString>(QStringLiteral("Belo Horizonte")));
    // Outlasts the late answer, so it has arrived by the checks below.
    QTest::qWait(900);
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kCities).size(), 2);
    QCOMPARE(dialog->cities().first().name, std::optional<QString>(QStringLiteral("Belo Horizonte")));
    // The combo still holds the second state's cities.
    QCOMPARE(child<QComboBox>(dialog, "customerCity")->itemText(1), QStringLiteral("Uberlândia"));
}

// The new state has a city of the answer's name: it is not chosen for the operator.
void TestCustomerDialog::stateChosenAfterALookupClearsTheCity()
{
    m_fixture->server.onJson(QStringLiteral("GET"), kCepPath, 200,
                             Json{{"logradouro", "Avenida Paulista"}, {"bairro", "Bela Vista"},
                                  {"localidade", "São Paulo"}, {"uf", "SP"}});
    MyDialog *dialog = show();
    type(dialog, "customerZip", QStringLiteral("01310100"));
    QTest::mouseClick(child<QPushButton>(dialog, "customerCepButton"), Qt::LeftButton);
    QTRY_COMPARE(child<QComboBox>(dialog, "customerCity")->currentText(), QStringLiteral("São Paulo"));
    // The new state's list has a city with the same name as the lookup's answer.
    script(content(Json::array({{{"id", 20}, {"name", "Belo Horizonte"}}, {{"id", 23}, {"name", "São Paulo"}}})));
    choose(dialog, "customerState", QStringLiteral("Minas Gerais"));
    QTRY_COMPARE(dialog->cities().size(), 2);
    QTRY_COMPARE(dialog->cities().last().name, std::optional<QString>(QStringLiteral("São Paulo")));
    // Gives any deferred city selection time to run before checking that none happened.
    QTest::qWait(50);
    QCOMPARE(dialog->cityText(), QString());
    QCOMPARE(child<QComboBox>(dialog, "customerCity")->currentIndex(), -1);
    QCOMPARE(dialog->values().cityId, qint64(0));
    // A state chosen by hand leaves the looked-up street in place.
    QCOMPARE(child<QLineEdit>(dialog, "customerAddress")->text(), QStringLiteral("Avenida Paulista"));
}

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included right
// after.
PDV_TEST_MAIN(TestCustomerDialog)
#include "tst_customer_dialog.moc"
