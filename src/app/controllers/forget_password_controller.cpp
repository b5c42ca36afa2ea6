#include "app/controllers/forget_password_controller.h"

#include "app/routes/navigator.h"
#include "app/views/login_page.h"
#include "app/widgets/result_dialog.h"
#include "platform/log.h"
#include "services/api_error.h"
#include "services/api_service.h"

QCoro::Task<> ForgetPasswordController::submit(QString email)
{
    const std::shared_ptr<ForgetPasswordController> self = shared_from_this();
    m_loading = true;
    update();

    bool sent = false;
    try {
        co_await ApiService::forgetPassword(email);
        sent = true;
    } catch (const ApiError &error) {
        Log::warning(QStringLiteral("Password reminder refused: %1").arg(error.message()));
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("Password reminder failed: %1").arg(QString::fromUtf8(error.what())));
    }
    if (sent)
        ResultDialog::open(QStringLiteral("Email enviado"),
                           QStringLiteral("Você receberá no seu email as instruções para gerar uma nova senha"),
                           QStringLiteral("Ok"));
    else
        ResultDialog::open(QStringLiteral("Email inválido"), QStringLiteral("Email não encontrado na nossa base de dados"),
                           QStringLiteral("Fechar"));

    m_loading = false;
    update();
}

void ForgetPasswordController::goToLogin()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->replace(new LoginPage);
}
