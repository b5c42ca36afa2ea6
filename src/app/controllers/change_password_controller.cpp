#include "app/controllers/change_password_controller.h"

#include "app/widgets/result_dialog.h"
#include "platform/log.h"
#include "services/api_error.h"
#include "services/api_service.h"

QCoro::Task<> ChangePasswordController::submit(QString currentPassword, QString newPassword)
{
    const std::shared_ptr<ChangePasswordController> self = shared_from_this();
    update();

    bool changed = false;
    try {
        co_await ApiService::changePassword(currentPassword, newPassword);
        changed = true;
    } catch (const ApiError &error) {
        Log::warning(QStringLiteral("Password change refused: %1").arg(error.message()));
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("Password change failed: %1").arg(QString::fromUtf8(error.what())));
    }
    if (changed)
        ResultDialog::open(QStringLiteral("Senha Alterada"), QStringLiteral("Você alterou sua senha com sucesso!"),
                           QStringLiteral("Ok"));
    else
        ResultDialog::open(QStringLiteral("Nova senha inválida"),
                           QStringLiteral("Erro ao trocar de senha. Tente novamente ou consulte os requisitos "
                                          "para uma nova senha."),
                           QStringLiteral("Fechar"));
    update();
}
