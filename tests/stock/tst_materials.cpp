/*
 * Exercises the materials screen (Mymaterials), reached through the home route at index 6, with
 * its new-material dialog and its adjustment dialog, against the fake back office. init creates a
 * fresh fixture and stores a token before anything opens. showScreen then scripts the GET answer,
 * opens the window and replaces the navigator with home, and loads() counts every list GET the
 * screen sends. The tests pin the table's cells and placeholders, the name search, field
 * validation, and how many reloads follow a save, a cancel or an adjustment. Held replies let a
 * test act while a request is pending, and m_dialog is a QPointer so a test can see the dialog
 * being deleted.
 */
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/routes/app_routes.h"
#include "app/views/fit.h"
#include "app/views/materials/mymaterials.h"
#include "app/views/materials/new_materials.h"
#include "app/widgets/pulsing_placeholder.h"
#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

const QString kMaterials = QStringLiteral("/materials");

// A null available or minimum leaves that key out entirely; material(2, "Toalha", 120, nullptr)
// has no minimum_quantity.
Json material(qint64 id, const char *name, Json available, Json minimum)
{
    Json m{{"id", id}, {"name", name}};
    if (!available.is_null())
        m["available"] = std::move(available);
    if (!minimum.is_null())
        m["minimum_quantity"] = std::move(minimum);
    return m;
}

Json materialsAnswer(Json list)
{
    return Json{{"materials", std::move(list)}};
}

// The expected POST body holds integers, not the typed text, so "007" is sent as 7; available goes
// out as initial_quantity.
QString materialBody(const std::string &name, qint64 available, qint64 minimum)
{
    return QString::fromStdString(
        Json{{"material", {{"name", name}, {"initial_quantity", available}, {"minimum_quantity", minimum}}}}.dump());
}

} // namespace

// The materials section against the fake back office: its cells and first
// second of placeholders, the search, a new material and an adjustment.
class TestMaterials : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cellsOfARow_data();
    void cellsOfARow();
    void placeholdersForTheFirstSecond();
    void searchFiltersByNameIgnoringCase_data();
    void searchFiltersByNameIgnoringCase();
    void filledFieldsKeepTheirLabels_data();
    void filledFieldsKeepTheirLabels();
    void invalidNewMaterialSendsNothing_data();
    void invalidNewMaterialSendsNothing();
    void createdMaterialReloadsTwiceAfterTheAnswer_data();
    void createdMaterialReloadsTwiceAfterTheAnswer();
    void failedCreationKeepsTheDialogFilledAndReloadsNothing();
    void cancelReloadsOnce();
    void adjustmentReloadsKeepingTheSearch();
    void onlyTheNewestLoadIsShown();

private:
    Mymaterials *showScreen(const Json &list);
    NewMaterials *openNewMaterial();
    void fillNewMaterial(const QString &name, const QString &available, const QString &minimum);
    QPushButton *dialogButton(const char *name) const;
    QString cell(int row, int column) const;
    // Counts the list GETs in the server's log since it was last cleared.
    int loads() const { return int(m_fixture->server.requestsTo(QStringLiteral("GET"), kMaterials).size()); }

    std::unique_ptr<ShellFixture> m_fixture;
    // Set by showScreen and reset in cleanup; the widget belongs to the fixture's window.
    Mymaterials *m_screen = nullptr;
    // Becomes null when the dialog is deleted, which is how tests wait for it to close.
    QPointer<NewMaterials> m_dialog;
};

void TestMaterials::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    ShellFixture::write("authToken", "token-1");
}

void TestMaterials::cleanup()
{
    m_fixture.reset();
    m_screen = nullptr;
}

Mymaterials *TestMaterials::showScreen(const Json &list)
{
    m_fixture->server.onJson(QStringLiteral("GET"), kMaterials, 200, materialsAnswer(list));
    m_fixture->open();
    // Puts home on the navigator with section 6; the materials screen is then found by object
    // name.
    m_fixture->navigator().replaceAll(Routes::home(6));
    m_screen = m_fixture->find<Mymaterials>(QStringLiteral("mymaterials"));
    return m_screen;
}

NewMaterials *TestMaterials::openNewMaterial()
{
    QTest::mouseClick(m_screen->newButton(), Qt::LeftButton);
    // Whatever is on top after the click; null if the dialog did not open, which the callers'
    // QVERIFY catches.
    m_dialog = m_fixture->top<NewMaterials>();
    return m_dialog;
}

void TestMaterials::fillNewMaterial(const QString &name, const QString &available, const QString &minimum)
{
    // insert puts the name in exactly as given, spaces and accents included, while the two
    // quantities get real keystrokes.
    m_dialog->findChild<QLineEdit *>(QStringLiteral("newMaterialNameField"))->insert(name);
    QTest::keyClicks(m_dialog->findChild<QLineEdit *>(QStringLiteral("newMaterialAvailableField")), available);
    QTest::keyClicks(m_dialog->findChild<QLineEdit *>(QStringLiteral("newMaterialMinimumField")), minimum);
}

QPushButton *TestMaterials::dialogButton(const char *name) const
{
    return m_dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

QString TestMaterials::cell(int row, int column) const
{
    // The display text of the view's model, as the user sees it in the cell.
    return m_screen->table()->view()->model()->index(row, column).data().toString();
}

void TestMaterials::cellsOfARow_data()
{
    QTest::addColumn<Json>("material");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("adjustable");
    QTest::newRow("with minimum") << material(1, "Luvas", 40, 10) << QStringList{"Luvas", "40", "10"} << true;
    QTest::newRow("without minimum") << material(2, "Toalha", 120, nullptr) << QStringList{"Toalha", "120", "-"}
                                     << true;
    // A missing quantity shows as a dash, while 0 shows as 0.
    QTest::newRow("nothing in stock") << material(3, "Lâmina", nullptr, 0) << QStringList{"Lâmina", "-", "0"}
                                      << true;
    // Without an id the row offers no Adjust action, even though its quantities are shown.
    Json noName = material(4, "", 5, 1);
    noName.erase("name");
    noName.erase("id");
    QTest::newRow("no name, no id") << noName << QStringList{"", "5", "1"} << false;
}

void TestMaterials::cellsOfARow()
{
    QFETCH(Json, material);
    QFETCH(QStringList, cells);
    QFETCH(bool, adjustable);
    QVERIFY(showScreen(Json::array({material})));
    QCOMPARE(m_fixture->find<QLabel>(QStringLiteral("materialsTitle"))->text(), QStringLiteral("INSUMOS"));
    QCOMPARE(m_screen->searchField()->placeholderText(), QStringLiteral("Pesquisar"));
    QCOMPARE(m_screen->newButton()->text(), QStringLiteral("NOVO INSUMO"));
    QTRY_COMPARE(m_screen->allMaterials().size(), 1);
    QAbstractItemModel *model = m_screen->table()->view()->model();
    // The fourth column has an empty header and carries the row actions under
    // RecordTableRole::Actions.
    const QStringList headers{"Nome", "Quantidade Disponível", "Quantidade Mínima", ""};
    QCOMPARE(model->columnCount(), int(headers.size()));
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), headers.at(column));
    for (int column = 0; column < cells.size(); ++column)
        QCOMPARE(cell(0, column), cells.at(column));
    QCOMPARE(model->index(0, 3).data(RecordTableRole::Actions).toStringList().contains(QStringLiteral("Adjust")),
             adjustable);
}

void TestMaterials::placeholdersForTheFirstSecond()
{
    QVERIFY(showScreen(Json::array({material(1, "Luvas", 40, 10)})));
    QVERIFY(m_screen->isLoading());
    QTRY_VERIFY(m_screen->placeholder()->isVisible());
    // Four pulsing cells for each of kPlaceholderRows rows.
    QCOMPARE(m_screen->placeholder()->findChildren<PulsingPlaceholder *>().size(), 4 * Mymaterials::kPlaceholderRows);
    QTRY_COMPARE(m_screen->allMaterials().size(), 1);
    // The list is there, the placeholders still are (unless the answer took
    // longer than their second on a loaded machine).
    if (m_screen->isLoading()) {
        QVERIFY(m_screen->placeholder()->isVisible());
        QVERIFY(!m_screen->table()->isVisible());
    }
    // Loading ends within two seconds, and then the table replaces the placeholders.
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isLoading(), 2000);
    QVERIFY(!m_screen->placeholder()->isVisible());
    QVERIFY(m_screen->table()->isVisible());
    QCOMPARE(m_screen->table()->view()->verticalHeader()->defaultSectionSize(), Mymaterials::kRowHeight);
}

void TestMaterials::searchFiltersByNameIgnoringCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    // Matching is a case-insensitive substring that does not fold accents, so "lamina" misses
    // Lâmina; empty text keeps the unnamed row too.
    QTest::newRow("empty shows all, the unnamed too") << "" << QStringList{"LUVAS nitrílicas", "Lâmina", ""};
    QTest::newRow("case ignored") << "luvas" << QStringList{"LUVAS nitrílicas"};
    QTest::newRow("accents as written") << "lamina" << QStringList{};
    QTest::newRow("anywhere in the name") << "â" << QStringList{"Lâmina"};
}

void TestMaterials::searchFiltersByNameIgnoringCase()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    Json unnamed = material(3, "", 1, 1);
    unnamed.erase("name");
    QVERIFY(showScreen(Json::array({material(1, "LUVAS nitrílicas", 1, 1), material(2, "Lâmina", 1, 1), unnamed})));
    QTRY_COMPARE(m_screen->allMaterials().size(), 3);
    // Checked with no wait afterwards, so filtering must happen during setText.
    m_screen->searchField()->setText(text);
    QStringList names;
    for (const Mymaterial &m : m_screen->filteredMaterials())
        names << m.name.value_or(QString());
    QCOMPARE(names, shown);
    QCOMPARE(m_screen->table()->view()->model()->rowCount(), int(shown.size()));
}

void TestMaterials::filledFieldsKeepTheirLabels_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::newRow("name") << "newMaterialNameField" << "Nome";
    QTest::newRow("available") << "newMaterialAvailableField" << "Quantidade disponível no Estoque";
    QTest::newRow("minimum") << "newMaterialMinimumField" << "Quantidade mínima (Para Alerta)";
}

void TestMaterials::filledFieldsKeepTheirLabels()
{
    QFETCH(QString, field);
    QFETCH(QString, label);
    QVERIFY(showScreen(Json::array()));
    QVERIFY(openNewMaterial());
    fillNewMaterial(QStringLiteral("Luvas"), QStringLiteral("10"), QStringLiteral("2"));
    auto *edit = m_dialog->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    QStringList shownCaptions;
    for (const QLabel *caption : m_dialog->findChildren<QLabel *>()) {
        // A caption counts when it is the field's buddy, is visible, and its bottom edge is at or
        // above the field's top, so exactly one label must stay above the filled field.
        if (caption->buddy() == edit && caption->isVisible()
            && caption->mapTo(m_dialog, QPoint(0, caption->height())).y() <= edit->mapTo(m_dialog, QPoint()).y())
            shownCaptions << caption->text();
    }
    QCOMPARE(shownCaptions, QStringList{label});
    QCOMPARE(edit->accessibleName(), label);
}

void TestMaterials::invalidNewMaterialSendsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QStringList>("messages"); // name, available, minimum
    // A null entry means that field's error label is hidden or empty.
    const QString none;
    QTest::newRow("all empty") << "" << "" << ""
                               << QStringList{"O nome é obrigatório.", "A quantidade disponível é obrigatória.",
                                              "A quantidade mínima é obrigatória."};
    QTest::newRow("fraction available") << "Luvas" << "10.5" << "2"
                                        << QStringList{none, "A quantidade disponível deve ser um número inteiro.",
                                                       none};
    // A comma decimal is refused too, so only whole numbers pass.
    QTest::newRow("comma minimum") << "Luvas" << "10" << "2,5"
                                   << QStringList{none, none, "A quantidade mínima deve ser um número inteiro."};
    // 99999999999999999999 exceeds qint64's maximum of about 9.22e18 and gets the same message as
    // letters.
    QTest::newRow("letters and overflow") << "Luvas" << "dez" << "99999999999999999999"
                                          << QStringList{none, "A quantidade disponível deve ser um número inteiro.",
                                                         "A quantidade mínima deve ser um número inteiro."};
}

void TestMaterials::invalidNewMaterialSendsNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, available);
    QFETCH(QString, minimum);
    QFETCH(QStringList, messages);
    QVERIFY(showScreen(Json::array()));
    QVERIFY(openNewMaterial());
    QCOMPARE(m_dialog->title(), QStringLiteral("NOVO INSUMO"));
    fillNewMaterial(name, available, minimum);
    QTest::mouseClick(dialogButton("newMaterialConfirmButton"), Qt::LeftButton);
    const char *fields[] = {"newMaterialNameFieldError", "newMaterialAvailableFieldError",
                            "newMaterialMinimumFieldError"};
    for (int i = 0; i < 3; ++i) {
        auto *error = m_dialog->findChild<QLabel *>(QString::fromLatin1(fields[i]));
        // A hidden error label counts as empty, so each row states exactly which fields show a
        // message.
        QCOMPARE(error->isVisibleTo(m_dialog) ? error->text() : QString(), messages.at(i));
    }
    // The dialog stays open on top after the refused confirm.
    QCOMPARE(m_fixture->top<NewMaterials>(), m_dialog.data());
    QTest::qWait(50);
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("POST"), kMaterials).isEmpty());
}

void TestMaterials::createdMaterialReloadsTwiceAfterTheAnswer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("body");
    QTest::newRow("whole numbers") << "Luvas" << "10" << "0" << materialBody("Luvas", 10, 0);
    QTest::newRow("leading zeros") << "Touca" << "007" << "03" << materialBody("Touca", 7, 3);
    // Spaces are not trimmed and pass the required-name check.
    QTest::newRow("name of spaces, as typed") << "  " << "1" << "1" << materialBody("  ", 1, 1);
}

void TestMaterials::createdMaterialReloadsTwiceAfterTheAnswer()
{
    QFETCH(QString, name);
    QFETCH(QString, available);
    QFETCH(QString, minimum);
    QFETCH(QString, body);
    QVERIFY(showScreen(Json::array()));
    // The opening load must be done first, so the later counts of 2 and 3 are measured from it.
    QTRY_COMPARE(loads(), 1);
    FakeBackOffice::Reply stored = FakeBackOffice::Reply::with(200, R"({"material":{"id":9}})");
    stored.held = true;
    m_fixture->server.on(QStringLiteral("POST"), kMaterials, stored);
    QVERIFY(openNewMaterial());
    fillNewMaterial(name, available, minimum);
    QTest::mouseClick(dialogButton("newMaterialConfirmButton"), Qt::LeftButton);
    // The POST has reached the server and is held there.
    QTRY_COMPARE(m_fixture->server.heldCount(), 1);
    // Inert while the request runs: a second press, Enter, cancel and a tap beside it do nothing.
    QTest::mouseClick(dialogButton("newMaterialConfirmButton"), Qt::LeftButton);
    QTest::keyClick(m_dialog, Qt::Key_Return);
    QTest::mouseClick(dialogButton("newMaterialCancelButton"), Qt::LeftButton);
    QWidget *barrier = m_fixture->window->findChild<QWidget *>(QStringLiteral("dialogBarrier"));
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_fixture->top<NewMaterials>(), m_dialog.data());
    QVERIFY(m_dialog->isSaving());
    // Over a second of waiting shows that no reload starts while the save is pending.
    QTest::qWait(1200);
    QCOMPARE(loads(), 1);

    QCOMPARE(m_fixture->server.releaseHeld(), 1);
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QCOMPARE(m_fixture->top<SuccessCard>()->text(), QStringLiteral("Cadastro concluído com sucesso!"));
    const auto posts = m_fixture->server.requestsTo(QStringLiteral("POST"), kMaterials);
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().bodyText(), body);
    QTRY_VERIFY(!m_dialog);
    // After the answer the list loads twice more: once at once, then again within 2.5 s, for 3 in
    // all.
    QTRY_COMPARE(loads(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(loads(), 3, 2500);
    // The card closes itself and nothing more.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->top<SuccessCard>(), 2500);
    QCOMPARE(m_fixture->navigator().count(), 1);
    // Still only home on the navigator; the card pushed nothing that stays.
    QCOMPARE(m_fixture->navigator().top()->objectName(), QStringLiteral("homePage"));
}

void TestMaterials::failedCreationKeepsTheDialogFilledAndReloadsNothing()
{
    QVERIFY(showScreen(Json::array()));
    QTRY_COMPARE(loads(), 1);
    // A 422 answer stands for a rejected save.
    m_fixture->server.onJson(QStringLiteral("POST"), kMaterials, 422, Json{{"messages", {"Dados inválidos"}}});
    QVERIFY(openNewMaterial());
    fillNewMaterial(QStringLiteral("Luvas"), QStringLiteral("10"), QStringLiteral("2"));
    QTest::mouseClick(dialogButton("newMaterialConfirmButton"), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    auto *error = m_fixture->top<ResultDialog>();
    QCOMPARE(error->title(), QStringLiteral("Erro"));
    QCOMPARE(error->text(), QStringLiteral("Não foi possivel realizar o cadastro"));
    QCOMPARE(error->button()->text(), QStringLiteral("Fechar"));
    QTest::mouseClick(error->button(), Qt::LeftButton);
    // After the error closes, the same dialog is back on top with its fields kept.
    QTRY_COMPARE(m_fixture->top<NewMaterials>(), m_dialog.data());
    QVERIFY(!m_dialog->isSaving());
    QCOMPARE(m_dialog->findChild<QLineEdit *>(QStringLiteral("newMaterialNameField"))->text(), QStringLiteral("Luvas"));
    // A failed save triggers no reload, not even after this wait.
    QTest::qWait(1200);
    QCOMPARE(loads(), 1);
    // It may be sent again.
    m_fixture->server.clearScript();
    // clearScript also drops the GET answer, so it is scripted again next to the successful POST.
    m_fixture->server.onJson(QStringLiteral("GET"), kMaterials, 200, materialsAnswer(Json::array()));
    m_fixture->server.onJson(QStringLiteral("POST"), kMaterials, 200, Json{{"material", {{"id", 9}}}});
    QTest::mouseClick(dialogButton("newMaterialConfirmButton"), Qt::LeftButton);
    QTRY_VERIFY(!m_dialog);
    // Two POSTs: the failed one and this retry.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("POST"), kMaterials).size(), 2);
}

void TestMaterials::cancelReloadsOnce()
{
    QVERIFY(showScreen(Json::array()));
    QTRY_COMPARE(loads(), 1);
    QVERIFY(openNewMaterial());
    fillNewMaterial(QStringLiteral("Luvas"), QStringLiteral("10"), QStringLiteral("2"));
    // Cancel brings exactly one reload; the 1.5 s wait shows that no second one follows, unlike
    // the two after a save.
    QTest::mouseClick(dialogButton("newMaterialCancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!m_dialog);
    QTRY_COMPARE(loads(), 2);
    QTest::qWait(1500);
    QCOMPARE(loads(), 2);
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("POST"), kMaterials).isEmpty());
}

void TestMaterials::adjustmentReloadsKeepingTheSearch()
{
    QVERIFY(showScreen(Json::array({material(401, "Toalha", 120, 50), material(402, "Luvas", 40, 50)})));
    QTRY_COMPARE(m_screen->allMaterials().size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isLoading(), 2000);
    // "luv" narrows the list to Luvas, so the test can check that the search survives the reload.
    m_screen->searchField()->setText(QStringLiteral("luv"));
    QCOMPARE(m_screen->filteredMaterials().size(), 1);
    // The next load answers Luvas at 45, as if the adjustment of 5 had been applied to 40.
    m_fixture->server.clearScript();
    m_fixture->server.onJson(QStringLiteral("GET"), kMaterials, 200,
                             materialsAnswer(Json::array({material(401, "Toalha", 120, 50),
                                                          material(402, "Luvas", 45, 50)})));
    m_fixture->server.onJson(QStringLiteral("POST"), QStringLiteral("/private/v1/adjusts/402"), 201,
                             Json{{"content", {{"id", 402}}}});
    // Clears the log so loads() counts only the reload that follows the adjustment.
    m_fixture->server.clearRequests();
    RecordTable *rows = m_screen->table();
    // Row 0 of the filtered table is Luvas, id 402, hence the POST to /adjusts/402.
    rows->setCurrentRow(0);
    auto *adjust = rows->findChild<QPushButton *>(QStringLiteral("materialsAdjust"));
    QVERIFY(adjust);
    QTest::mouseClick(adjust, Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<Fit>());
    Fit *fit = m_fixture->top<Fit>();
    QTest::keyClicks(fit->findChild<QLineEdit *>(QStringLiteral("fitQuantityField")), QStringLiteral("5"));
    QTest::keyClicks(fit->findChild<QLineEdit *>(QStringLiteral("fitReasonField")), QStringLiteral("Compra"));
    QTest::mouseClick(fit->findChild<QPushButton *>(QStringLiteral("fitSaveButton")), Qt::LeftButton);
    QTRY_VERIFY(!m_fixture->find<Fit>(QStringLiteral("fitDialog")));
    QTRY_COMPARE_WITH_TIMEOUT(loads(), 1, 2500);
    // allMaterials is unfiltered, so Luvas is at index 1 there but in row 0 of the table.
    QTRY_COMPARE(m_screen->allMaterials().at(1).available, std::optional<qint64>(45));
    QCOMPARE(m_screen->filteredMaterials().size(), 1);
    QCOMPARE(cell(0, 1), QStringLiteral("45"));
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/private/v1/adjusts/402")).size(),
             1);
}

void TestMaterials::onlyTheNewestLoadIsShown()
{
    // Two GET answers are scripted: the held old list serves the opening load, and the immediate
    // new list serves the reload that cancel starts.
    FakeBackOffice::Reply first =
        FakeBackOffice::Reply::with(200, QByteArray::fromStdString(materialsAnswer(Json::array({material(1, "Antigo", 1, 1)})).dump()));
    first.held = true;
    m_fixture->server.on(QStringLiteral("GET"), kMaterials, first);
    m_fixture->server.onJson(QStringLiteral("GET"), kMaterials, 200,
                             materialsAnswer(Json::array({material(2, "Novo", 2, 2)})));
    m_fixture->open();
    m_fixture->navigator().replaceAll(Routes::home(6));
    m_screen = m_fixture->find<Mymaterials>(QStringLiteral("mymaterials"));
    QTRY_COMPARE(m_fixture->server.heldCount(), 1);
    QVERIFY(openNewMaterial());
    QTest::mouseClick(dialogButton("newMaterialCancelButton"), Qt::LeftButton);
    QTRY_COMPARE(m_screen->allMaterials().size(), 1);
    QCOMPARE(m_screen->allMaterials().first().name, QStringLiteral("Novo"));
    // Releasing the stale answer afterwards must not overwrite the newer list.
    QCOMPARE(m_fixture->server.releaseHeld(), 1);
    QTest::qWait(200);
    QCOMPARE(m_screen->allMaterials().first().name, QStringLiteral("Novo"));
}

PDV_TEST_MAIN(TestMaterials)
#include "tst_materials.moc"
