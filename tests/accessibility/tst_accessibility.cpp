#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/routes/app_routes.h"
#include "app/views/company_selection_dialog.h"
#include "app/views/home_drawer.h"
#include "app/views/home_page.h"
#include "app/views/login_page.h"
#include "app/views/update_offer_dialog.h"
#include "app/widgets/alert_dialog.h"
#include "app/widgets/fandrico_submit_button.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "platform/updater.h"
#include "shell/shell_fixture.h"
#include "shell/sign_in_script.h"
#include "support/accessibility_walk.h"
#include "support/test_registry.h"

namespace {

const QStringList kDrawerGroups{"drawerFinanceiro", "drawerEstoque", "drawerMeuPerfil"};

QList<Company> twoCompanies()
{
    return {Company::fromJson({{"id", 1}, {"name", "Matriz"}}), Company::fromJson({{"id", 2}, {"name", "Filial"}})};
}

QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The screens as assistive tools read them, through the accessible
// interfaces from the main window down.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void screensAreNamedAndAnnounced_data();
    void screensAreNamedAndAnnounced();
    void unitButtonChooses_data();
    void unitButtonChooses();
    void drawerGroupOpensAndCloses_data();
    void drawerGroupOpensAndCloses();
    void dialogRoleHoldsForAnInterfaceMadeEarlier();

private:
    void openScreen(const QString &screen);
    HomePage *openHome();
    CompanySelectionDialog *openCompanies();

    std::unique_ptr<ShellFixture> m_fixture;
    std::unique_ptr<Updater> m_updater;
};

void TestAccessibility::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
}

void TestAccessibility::cleanup()
{
    m_fixture.reset();
    m_updater.reset();
}

HomePage *TestAccessibility::openHome()
{
    ShellFixture::write("authToken", "token-1");
    ShellFixture::write("company", {{"id", 1}, {"name", "Matriz"}});
    ShellFixture::write("companyId", 1);
    ShellFixture::write("operatorName", "Ana");
    m_fixture->navigator().replaceAll(new HomePage(0));
    return m_fixture->top<HomePage>();
}

CompanySelectionDialog *TestAccessibility::openCompanies()
{
    m_fixture->navigator().showDialog(Routes::companySelection(twoCompanies()), false);
    return m_fixture->top<CompanySelectionDialog>();
}

void TestAccessibility::openScreen(const QString &screen)
{
    Navigator &navigator = m_fixture->navigator();
    if (screen == "sign-in") {
        QVERIFY(m_fixture->top<LoginPage>());
    } else if (screen == "signing in") {
        SignInScript::script(m_fixture->server, SignInScript::twoCompanies(), true);
        QTest::keyClicks(m_fixture->find<QLineEdit>(QStringLiteral("loginUserField")), QStringLiteral("ana@loja.com"));
        QTest::keyClicks(m_fixture->find<QLineEdit>(QStringLiteral("loginPasswordField")), QStringLiteral("senha"));
        auto *submit = m_fixture->find<FandricoSubmitButton>(QStringLiteral("loginSubmitButton"));
        QTest::mouseClick(submit, Qt::LeftButton);
        QTRY_VERIFY(submit->showsProgress());
    } else if (screen == "forgot password") {
        QTest::mouseClick(m_fixture->find<QPushButton>(QStringLiteral("loginForgotPasswordLink")), Qt::LeftButton);
    } else if (screen == "company selection") {
        QVERIFY(openCompanies());
    } else if (screen == "home shell, drawer open") {
        HomePage *home = openHome();
        QTest::mouseClick(home->findChild<QToolButton *>(QStringLiteral("drawerButton")), Qt::LeftButton);
        QVERIFY(home->isDrawerOpen());
        for (const QString &group : kDrawerGroups)
            QTest::mouseClick(home->drawer()->entry(group), Qt::LeftButton);
    } else if (screen == "change password") {
        openHome();
        navigator.showDialog(Routes::changePassword(), true);
    } else if (screen == "result") {
        ResultDialog::open(&navigator, QStringLiteral("Sucesso"), QStringLiteral("Senha alterada."), QStringLiteral("OK"));
    } else if (screen == "error") {
        ErrorDialog::open(&navigator, QStringLiteral("Falhou."));
    } else if (screen == "success card") {
        SuccessCard::open(&navigator, QStringLiteral("Venda finalizada!"), 60000);
    } else if (screen == "alert") {
        AlertDialog::open(&navigator, QStringLiteral("stockAlert"), QStringLiteral("Sem estoque"));
    } else if (screen == "update offer") {
        m_updater = std::make_unique<Updater>();
        UpdaterItem item;
        item.version = QStringLiteral("2.1");
        navigator.showDialog(new UpdateOfferDialog(m_updater.get(), item), false);
    } else if (screen == "discount") {
        navigator.showDialog(Routes::discountDialog({}, {}, {}, 1.0, 2.0, "", true), true);
    } else if (screen == "credit") {
        Json brands = Json::array();
        for (int id : {100, 101})
            brands.push_back({{"id", id}, {"name", "Bandeira " + std::to_string(id)}, {"image_url", ""}});
        m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/payment_method_flags/list"), 200,
                                 {{"content", brands}});
        navigator.showDialog(Routes::creditDialog("10.00", {}), true);
        QTRY_VERIFY(m_fixture->find<QPushButton>(QStringLiteral("creditBrand_101")));
    } else if (screen == "code") {
        navigator.showDialog(Routes::codeDialog({}), true);
    } else if (screen == "weight") {
        navigator.showDialog(Routes::weightDialog(1.0, {}), true);
    } else if (screen == "barcode error") {
        navigator.showDialog(Routes::barcodeErrorDialog(), true);
    } else if (screen == "open register") {
        navigator.showDialog(Routes::openCashDialog(), false);
    } else if (screen == "start amount") {
        navigator.showDialog(Routes::startAmountDialog(10.0, 7), true);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown screen ") + screen));
    }
}

void TestAccessibility::screensAreNamedAndAnnounced_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");           // of the dialog on top, empty for a page
    QTest::addColumn<QStringList>("plainButtons"); // must be announced as push buttons
    QTest::addColumn<QStringList>("names");        // "objectName=accessible name"

    QTest::newRow("sign-in") << "sign-in" << QString() << QStringList{"loginSubmitButton", "loginForgotPasswordLink"}
                             << QStringList{"loginUserField=Usuário", "loginPasswordField=Senha",
                                            "loginSubmitButton=Entrar"};
    // The button keeps its name while its text gives way to the indicator.
    QTest::newRow("signing in") << "signing in" << QString() << QStringList() << QStringList{"loginSubmitButton=Entrar"};
    QTest::newRow("forgot password") << "forgot password" << QString() << QStringList{"forgetPasswordBackArrow"}
                                     << QStringList{"forgetPasswordBackArrow=Voltar",
                                                    "forgetPasswordSendButton=Enviar",
                                                    "forgetPasswordEmailField=E-MAIL"};
    QTest::newRow("company selection") << "company selection" << "SELECIONE A EMPRESA"
                                       << QStringList{"companyButton0", "companyButton1"}
                                       << QStringList{"companyButton0=Matriz", "companyButton1=Filial"};
    QTest::newRow("home shell, drawer open")
        << "home shell, drawer open" << QString() << (kDrawerGroups + QStringList{"drawerVendas", "drawerButton"})
        << QStringList{"drawerButton=Abrir menu", "signOutButton=Sair",      "minimizeButton=Minimizar",
                       "closeWindowButton=Fechar", "drawerFinanceiro=Financeiro", "drawerAlterarSenha=Alterar Senha"};
    QTest::newRow("change password") << "change password" << "ALTERAR SENHA"
                                     << QStringList{"changePasswordConfirmButton"}
                                     << QStringList{"currentPasswordField=Informe a senha atual"};
    QTest::newRow("result") << "result" << "Sucesso" << QStringList{"resultDialogButton"}
                            << QStringList{"resultDialogButton=OK"};
    QTest::newRow("error") << "error" << "Erro" << QStringList{"resultDialogButton"}
                           << QStringList{"resultDialogButton=Fechar"};
    QTest::newRow("success card") << "success card" << "Venda finalizada!" << QStringList() << QStringList();
    QTest::newRow("alert") << "alert" << "Sem estoque" << QStringList{"stockAlertOkButton"}
                           << QStringList{"stockAlertOkButton=OK"};
    QTest::newRow("update offer") << "update offer" << "Nova versão disponível"
                                  << QStringList{"updateOfferLaterButton", "updateOfferAcceptButton"}
                                  << QStringList{"updateOfferAcceptButton=Atualizar"};
    QTest::newRow("discount") << "discount" << "Desconto" << QStringList() << QStringList();
    QTest::newRow("credit") << "credit" << "Parcelamento" << QStringList{"creditParcelUpButton"}
                            << QStringList{"creditParcelUpButton=Aumentar parcelas", "creditBrand_101=Bandeira 101"};
    QTest::newRow("code") << "code" << "Código de Barras" << QStringList() << QStringList();
    QTest::newRow("weight") << "weight" << "Balança" << QStringList() << QStringList();
    QTest::newRow("barcode error") << "barcode error" << "Código de barras inválido, tente novamente!"
                                   << QStringList() << QStringList();
    QTest::newRow("open register") << "open register" << "Abrir Caixa" << QStringList() << QStringList();
    QTest::newRow("start amount") << "start amount" << "Alterar Valor de Abertura" << QStringList()
                                  << QStringList();
}

void TestAccessibility::screensAreNamedAndAnnounced()
{
    QFETCH(QString, screen);
    QFETCH(QString, title);
    QFETCH(QStringList, plainButtons);
    QFETCH(QStringList, names);

    openScreen(screen);
    if (QTest::currentTestFailed())
        return;
    const Navigator &navigator = m_fixture->navigator();
    QCOMPARE(navigator.kindAt(navigator.count() - 1) == Navigator::Kind::Dialog, !title.isEmpty());

    // Screens rebuilt on the way (the drawer) leave their old widgets until now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const AccessibilityWalk walk(m_fixture->window.get());
    QVERIFY2(walk.unnamedControls().isEmpty(), qPrintable(joined(walk.unnamedControls())));
    QVERIFY2(walk.dialogRouteFaults(navigator).isEmpty(), qPrintable(joined(walk.dialogRouteFaults(navigator))));
    if (!title.isEmpty()) {
        const AccessibilityWalk::Node *dialog = walk.find(navigator.top());
        QVERIFY(dialog);
        QCOMPARE(dialog->name, title);
        QVERIFY(dialog->state.modal);
    }

    for (const QString &name : plainButtons) {
        const auto nodes = walk.named(name);
        QVERIFY2(nodes.size() == 1, qPrintable(name));
        QVERIFY2(nodes.first()->role == QAccessible::Button,
                 qPrintable(name + QStringLiteral(" announced as ") + AccessibilityWalk::roleName(nodes.first()->role)));
        QVERIFY2(!nodes.first()->state.checkable, qPrintable(name));
        QVERIFY2(!nodes.first()->state.checked, qPrintable(name));
    }
    for (const QString &pair : names) {
        const QString objectName = pair.section(QLatin1Char('='), 0, 0);
        const auto nodes = walk.named(objectName);
        QVERIFY2(nodes.size() == 1, qPrintable(objectName));
        QCOMPARE(nodes.first()->name, pair.section(QLatin1Char('='), 1));
    }
}

void TestAccessibility::unitButtonChooses_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("space key") << "space";
    QTest::newRow("assistive press") << "press";
}

void TestAccessibility::unitButtonChooses()
{
    QFETCH(QString, how);
    ShellFixture::write("authToken", "token-signin");
    m_fixture->server.onJson(QStringLiteral("POST"), QStringLiteral("/private/v1/users/change_company"), 500,
                             {{"messages", "falhou"}});
    CompanySelectionDialog *dialog = openCompanies();
    QVERIFY(dialog);
    QPushButton *button = dialog->buttons().at(1);
    if (how == "mouse") {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (how == "space") {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    } else {
        QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
    }
    // Assistive tools press a button the way Qt animates a click: a moment later.
    QTRY_COMPARE(ShellFixture::text("companyId"), QStringLiteral("2"));
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/private/v1/users/change_company"))
                     .size(),
                 1);
    QVERIFY(!m_fixture->top<CompanySelectionDialog>());
    // The refusal comes back to this screen as the error dialog.
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
}

void TestAccessibility::drawerGroupOpensAndCloses_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("how");
    for (const QString &group : kDrawerGroups) {
        for (const char *how : {"mouse", "space", "press"})
            QTest::addRow("%s, %s", qPrintable(group), how) << group << QString::fromLatin1(how);
    }
}

void TestAccessibility::drawerGroupOpensAndCloses()
{
    QFETCH(QString, group);
    QFETCH(QString, how);
    HomePage *home = openHome();
    QTest::mouseClick(home->findChild<QToolButton *>(QStringLiteral("drawerButton")), Qt::LeftButton);
    // Opening rebuilds the entries; the old ones go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPushButton *header = home->drawer()->entry(group);
    auto *items = home->drawer()->findChild<QWidget *>(group + QStringLiteral("Items"));
    QVERIFY(header && items);
    const auto press = [&] {
        if (how == "mouse") {
            QTest::mouseClick(header, Qt::LeftButton);
        } else if (how == "space") {
            header->setFocus();
            QTest::keyClick(header, Qt::Key_Space);
        } else {
            QAccessible::queryAccessibleInterface(header)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        }
    };
    QVERIFY(!items->isVisible());
    press();
    QTRY_VERIFY(items->isVisible());
    QCOMPARE(header->property("expanded").toBool(), true);
    press();
    QTRY_VERIFY(!items->isVisible());
    QCOMPARE(header->property("expanded").toBool(), false);
    QVERIFY(!header->isCheckable());
}

void TestAccessibility::dialogRoleHoldsForAnInterfaceMadeEarlier()
{
    // An assistive tool may have asked for the widget before it became a
    // route; a plain widget, since Qt already announces a QDialog as one.
    auto *dialog = new QWidget;
    dialog->setWindowTitle(QStringLiteral("Aviso"));
    QVERIFY(QAccessible::queryAccessibleInterface(dialog)->role() != QAccessible::Dialog);
    m_fixture->navigator().showDialog(dialog, true);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(dialog);
    QCOMPARE(iface->role(), QAccessible::Dialog);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Aviso"));
    // The name follows the title.
    dialog->setWindowTitle(QStringLiteral("Atenção"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Atenção"));
}

PDV_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
