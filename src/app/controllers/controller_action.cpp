/*
 * Turns a stored exception into the text logged for a failed action.
 */
#include "app/controllers/controller_action.h"

#include "platform/log.h"
#include "services/api_error.h"

namespace ControllerAction {

QString describeFailure(std::exception_ptr error)
{
    try {
        // Rethrowing lets the handlers sort it by type: ApiError first, then any std::exception,
        // then anything else.
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        return apiError.message();
    } catch (const std::exception &other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void logFailure(const QString &what, std::exception_ptr error)
{
    Log::warning(QStringLiteral("%1 failed: %2").arg(what, describeFailure(error)));
}

} // namespace ControllerAction
