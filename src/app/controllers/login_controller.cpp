#include "app/controllers/login_controller.h"

#include "app/controllers/application_controller.h"
#include "app/routes/navigator.h"
#include "app/views/company_selection_dialog.h"
#include "app/views/forget_password_page.h"
#include "app/views/home_page.h"
#include "app/widgets/result_dialog.h"
#include "platform/log.h"
#include "services/api_error.h"
#include "services/api_service.h"

QCoro::Task<> LoginController::submit(QString user, QString password)
{
    if (m_loading)
        co_return;
    const std::shared_ptr<LoginController> self = shared_from_this();
    m_loading = true;
    update();

    bool signedIn = false;
    try {
        co_await ApiService::signin(user, password);
        signedIn = true;
    } catch (const ApiError &error) {
        Log::warning(QStringLiteral("Sign-in refused: %1").arg(error.message()));
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("Sign-in failed: %1").arg(QString::fromUtf8(error.what())));
    }

    if (signedIn) {
        const QList<Company> companies = ApplicationController().getCompanies();
        if (Navigator *navigator = Navigator::instance()) {
            if (!companies.isEmpty())
                navigator->showDialog(new CompanySelectionDialog(companies), true);
            else
                navigator->replaceAll(new HomePage(0));
        }
    } else {
        ResultDialog::open(QStringLiteral("Login inválido"), QStringLiteral("Email e/ou senha inválido"),
                           QStringLiteral("Fechar"));
        co_await ApiService::signout();
    }

    m_loading = false;
    update();
}

void LoginController::goToForgetPassword()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->replace(new ForgetPasswordPage);
}
