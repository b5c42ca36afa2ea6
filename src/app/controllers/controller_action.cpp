#include "app/controllers/controller_action.h"

#include "platform/log.h"
#include "services/api_error.h"

namespace ControllerAction {

void logFailure(const QString &what, std::exception_ptr error)
{
    QString detail;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        detail = apiError.message();
    } catch (const std::exception &other) {
        detail = QString::fromUtf8(other.what());
    } catch (...) {
        detail = QStringLiteral("unknown error");
    }
    Log::warning(QStringLiteral("%1 failed: %2").arg(what, detail));
}

} // namespace ControllerAction
