/*
 * Drives the professional picker and the combo details dialog against a fake back office that
 * PickerFixture serves. Each row registers canned replies on the fixture's server and opens a
 * dialog through a route. The picker's selection callback writes into m_report. The test then
 * checks tiles, labels, sizes and accessibility roles, and closes the dialog with a mouse click.
 * init builds a fresh fixture and clears the report before every data row, and cleanup destroys
 * the fixture, so replies, recorded requests and navigator state never carry over. Closing is
 * observed through QPointer guards, because a dialog is only gone some time after the click.
 */
#include <QAccessible>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <optional>

#include "app/routes/app_routes.h"
#include "app/views/sales/combo_detail_modal.h"
#include "app/views/sales/modal_professional.h"
#include "app/views/sales/professional_tile.h"
#include "app/widgets/circle_avatar.h"
#include "picker_fixture.h"
#include "support/test_registry.h"

namespace {

// Both the stubbed reply and the count of recorded requests are keyed on this path, so it must
// match what the picker requests.
const QString kUsers = QStringLiteral("/private/v1/users/list");

// Holds the arguments of the last selection callback. The defaulted equality compares all three
// fields.
struct Report {
    qint64 id = 0;
    QString name;
    QString avatarUrl;
    bool operator==(const Report &) const = default;
};

// Encodes a small solid red PNG in memory, so the avatar route can serve a body that really
// decodes as an image.
QByteArray pngBytes()
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestProfessionalPicker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsEveryUserInOrderAndReportsTheChoice_data();
    void listsEveryUserInOrderAndReportsTheChoice();
    void closeOrFailedLoadReportsNothing_data();
    void closeOrFailedLoadReportsNothing();
    void avatarFallsBackToTheDefault_data();
    void avatarFallsBackToTheDefault();
    void comboDetailsListComponentsInOrder_data();
    void comboDetailsListComponentsInOrder();

private:
    // Opens the picker through its route. The callback overwrites m_report on every choice, so
    // only the last pick is kept.
    ModalProfessional *openPicker();

    std::unique_ptr<PickerFixture> m_fixture;
    // Stays empty until the picker reports a choice. The tests use has_value to tell a choice
    // apart from no report at all.
    std::optional<Report> m_report;
};

void TestProfessionalPicker::init()
{
    m_fixture = std::make_unique<PickerFixture>();
    // Without this reset, a choice from an earlier row could satisfy has_value in a later row.
    m_report.reset();
}

void TestProfessionalPicker::cleanup()
{
    m_fixture.reset();
}

ModalProfessional *TestProfessionalPicker::openPicker()
{
    return m_fixture->open<ModalProfessional>(
        Routes::modalProfessional(this, [this](qint64 id, const QString &name, const QString &avatarUrl) {
            m_report = Report{id, name, avatarUrl};
        }));
}

// All rows share one users reply and tap a different tile each. The reply mixes the SALESMAN and
// PROFESSIONAL profiles, and both must be listed. The third user has only an id, so its tile shows
// an empty name and the callback gets an empty name and an empty avatar.
void TestProfessionalPicker::listsEveryUserInOrderAndReportsTheChoice_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("tap");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("avatar");

    const QString users = QStringLiteral(
        R"({"content":[{"id":3,"name":"Bia","profile":"SALESMAN","avatar_url":"http://127.0.0.1:1/b.png"},)"
        R"({"id":9,"name":"Ana","profile":"PROFESSIONAL"},{"id":12}]})");
    // Expected names follow the reply order, not alphabetical order: Bia comes before Ana.
    const QStringList names{QStringLiteral("Bia"), QStringLiteral("Ana"), QString()};
    QTest::newRow("any profile, with avatar") << users << names << 0 << qint64(3) << QStringLiteral("Bia")
                                              << QStringLiteral("http://127.0.0.1:1/b.png");
    QTest::newRow("without avatar") << users << names << 1 << qint64(9) << QStringLiteral("Ana") << QString();
    QTest::newRow("neither name nor avatar") << users << names << 2 << qint64(12) << QString() << QString();
}

void TestProfessionalPicker::listsEveryUserInOrderAndReportsTheChoice()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, names);
    QFETCH(int, tap);
    m_fixture->server().on(QStringLiteral("GET"), kUsers, jsonReply(answer.toUtf8()));

    ModalProfessional *picker = openPicker();
    QCOMPARE(picker->windowTitle(), QStringLiteral("SELECIONE O(A) PROFISSIONAL"));
    QCOMPARE(QAccessible::queryAccessibleInterface(picker)->role(), QAccessible::Dialog);
    QCOMPARE(picker->size(), QSize(1050, 750));
    // QTRY because tiles only appear after the asynchronous load answers.
    QTRY_COMPARE(picker->tiles().size(), names.size());
    // Exactly one request: opening the picker must not load the list twice.
    QCOMPARE(m_fixture->server().requestsTo(QStringLiteral("GET"), kUsers).size(), 1);
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(picker->tiles().at(i)->nameText(), names.at(i));
        // 1280 / 5 - 100 = 256 - 100 = 156 pixels per tile.
        QCOMPARE(picker->tiles().at(i)->width(), 1280 / 5 - 100);
        QCOMPARE(QAccessible::queryAccessibleInterface(picker->tiles().at(i))->role(), QAccessible::Button);
    }

    // The guard turns null once the picker object is destroyed.
    QPointer<ModalProfessional> guard(picker);
    QTest::mouseClick(picker->tiles().at(tap), Qt::LeftButton);
    // Checked right after the click with no wait, so the callback must run while the click is
    // handled.
    QVERIFY(m_report.has_value());
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(QString, avatar);
    QCOMPARE(m_report->id, id);
    QCOMPARE(m_report->name, name);
    QCOMPARE(m_report->avatarUrl, avatar);
    QTRY_VERIFY(!guard);
    // Once the picker is gone, the navigator count must be 1.
    QCOMPARE(m_fixture->navigator->count(), 1);
}

// A 200 reply with one user yields one tile. A 500 reply with an error body yields none.
void TestProfessionalPicker::closeOrFailedLoadReportsNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("tiles");
    QTest::newRow("loaded, then Fechar") << 200 << 1;
    QTest::newRow("load failed") << 500 << 0;
}

void TestProfessionalPicker::closeOrFailedLoadReportsNothing()
{
    QFETCH(int, status);
    QFETCH(int, tiles);
    m_fixture->server().onJson(QStringLiteral("GET"), kUsers, status,
                               status == 200 ? Json::parse(R"({"content":[{"id":1,"name":"Caio"}]})")
                                             : Json::parse(R"({"messages":"erro"})"));
    ModalProfessional *picker = openPicker();
    QTRY_COMPARE(m_fixture->server().requestsTo(QStringLiteral("GET"), kUsers).size(), 1);
    QTRY_COMPARE(picker->tiles().size(), tiles);
    // After the first match, waits 50 ms and counts again, so tiles added late by a second load
    // would fail the row.
    QTest::qWait(50);
    QCOMPARE(picker->tiles().size(), tiles);
    // The title stays visible even when the load failed.
    QVERIFY(picker->findChild<QLabel *>(QStringLiteral("modalProfessionalTitle"))->isVisible());

    QPointer<ModalProfessional> guard(picker);
    QTest::mouseClick(picker->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    // Leaving through the close button must never invoke the selection callback.
    QVERIFY(!m_report.has_value());
}

// Only a 200 reply with real PNG bytes at a given address ends in Loaded. A 404, a body that is
// not an image, or a user without avatar_url all end in Default.
void TestProfessionalPicker::avatarFallsBackToTheDefault_data()
{
    QTest::addColumn<bool>("withAddress");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("state");
    QTest::newRow("loaded") << true << 200 << true << int(CircleAvatar::State::Loaded);
    QTest::newRow("not found") << true << 404 << true << int(CircleAvatar::State::Default);
    QTest::newRow("not an image") << true << 200 << false << int(CircleAvatar::State::Default);
    QTest::newRow("no address") << false << 200 << true << int(CircleAvatar::State::Default);
}

void TestProfessionalPicker::avatarFallsBackToTheDefault()
{
    QFETCH(bool, withAddress);
    QFETCH(int, status);
    QFETCH(bool, picture);
    QFETCH(int, state);
    FakeBackOffice &server = m_fixture->server();
    FakeBackOffice::Reply image;
    image.status = status;
    image.contentType = "image/png";
    image.body = picture ? pngBytes() : QByteArray("not a picture");
    // The image route is registered in every row. In the no address row it is simply never
    // requested.
    server.on(QStringLiteral("GET"), QStringLiteral("/avatar.png"), image);
    Json user = {{"id", 4}, {"name", "Davi"}};
    if (withAddress)
        user["avatar_url"] = (server.baseUrl() + QStringLiteral("/avatar.png")).toStdString();
    server.onJson(QStringLiteral("GET"), kUsers, 200, Json{{"content", Json::array({user})}});

    ModalProfessional *picker = openPicker();
    QTRY_COMPARE(picker->tiles().size(), 1);
    CircleAvatar *avatar = picker->tiles().at(0)->avatar();
    QCOMPARE(avatar->size(), QSize(100, 100));
    // Waits for loading to settle before comparing the final state.
    QTRY_VERIFY(avatar->state() != CircleAvatar::State::Loading);
    QCOMPARE(int(avatar->state()), state);
    // Even in the Default state the avatar has a pixmap, so the circle check below holds for every
    // row.
    QVERIFY(!avatar->pixmap().isNull());
    const QImage shown = avatar->pixmap().toImage();
    // Cropped to a circle: the corners stay clear, the centre is painted.
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
    // (50, 50) is the centre of the 100 by 100 avatar.
    QCOMPARE(qAlpha(shown.pixel(50, 50)), 255);
}

// Quantities arrive as a number or a string. The string subtotal 1234.5 shows as R$ 1.234,50 and
// the number 30 as R$ 30,00. An unreadable subtotal shows R$ 0,00, and a combo without items shows
// no component blocks.
void TestProfessionalPicker::comboDetailsListComponentsInOrder_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("two components") << QStringLiteral(
        R"({"id":5,"name":"Dia da noiva","type":"Combo","items":[)"
        R"({"item":{"id":1,"name":"Escova"},"qty":2,"subtotal":"1234.5"},)"
        R"({"item":{"id":2,"name":"Manicure"},"qty":"1","subtotal":30}]})")
                                    << QStringList{QStringLiteral("Nome: Escova"), QStringLiteral("Quantidade: 2"),
                                                   QStringLiteral("Valor: R$ 1.234,50"), QStringLiteral("Nome: Manicure"),
                                                   QStringLiteral("Quantidade: 1"), QStringLiteral("Valor: R$ 30,00")};
    QTest::newRow("unreadable subtotal") << QStringLiteral(
        R"({"id":6,"name":"Kit","type":"Combo","items":[{"item":{"name":"Pente"},"qty":1,"subtotal":"x"}]})")
                                         << QStringList{QStringLiteral("Nome: Pente"), QStringLiteral("Quantidade: 1"),
                                                        QStringLiteral("Valor: R$ 0,00")};
    QTest::newRow("no components") << QStringLiteral(R"({"id":7,"name":"Vazio","type":"Combo"})") << QStringList{};
}

void TestProfessionalPicker::comboDetailsListComponentsInOrder()
{
    QFETCH(QString, combo);
    QFETCH(QStringList, lines);
    // Builds the Item through the same Item::fromJson entry point the route receives.
    const Item item = Item::fromJson(Json::parse(combo.toStdString()));

    auto *dialog = m_fixture->open<ComboDetailModal>(Routes::comboDetail(item));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Detalhes de ") + *item.name);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("comboDetailTitle"))->text(), dialog->windowTitle());
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("comboDetailHeading"))->text(), QStringLiteral("Itens do Combo:"));
    QStringList shown;
    // Walks comboComponent0, comboComponent1 and onward until the first missing index, so blocks
    // must be numbered from 0 with no gaps. Each block contributes its name, quantity and value
    // labels in that order.
    for (int i = 0;; ++i) {
        auto *block = dialog->findChild<QWidget *>(QStringLiteral("comboComponent%1").arg(i));
        if (!block)
            break;
        for (const char *name : {"comboComponentName", "comboComponentQuantity", "comboComponentValue"})
            shown << block->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    QCOMPARE(shown, lines);

    QPointer<ComboDetailModal> guard(dialog);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
}

PDV_TEST_MAIN(TestProfessionalPicker)
#include "tst_professional_picker.moc"
