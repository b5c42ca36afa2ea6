/*
 * Records a cancellation on a sale. It sets the reason and time, asks a SatService for the stored
 * company's SAT model to cancel, copies the returned cancellation CF-e into the sale, and starts
 * writing that CF-e to a file without waiting for the write. Any failure along the way surfaces as
 * one std::runtime_error with a fixed prefix.
 */
#include "services/sale_cancellation.h"

#include <nlohmann/json.hpp>

#include "app/models/sale.h"
#include "platform/log.h"
#include "services/io_service.h"
#include "services/nfc_service.h"
#include "services/sat_service.h"

#include <QCoroTask>

#include <stdexcept>

namespace {

QCoro::Task<void> writeWithoutWaiting(QString name, QString text)
{
    // A failed write is only logged, so it cannot undo a cancellation the device has already
    // accepted.
    try {
        co_await IoService::write(name, text);
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("Falha ao gravar ") + name + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

void SaleCancellation::cancel(Sale &sale, const QString &reason)
{
    // Reason and time are set before the device is asked, so they stay in the sale even when the
    // cancellation then throws.
    sale.reasonForCancel = reason;
    sale.canceledAt = QDateTime::currentDateTime();
    sale.cancelXml = QString();
    try {
        // Read at every cancellation, so a change of company is seen.
        const Company company = NfcService::storedCompany();
        SatService sat(company.satModel().value_or(QString()));
        const Json reply = sat.CancelarUltimaVenda(sale);
        const auto xml = reply.find("xml");
        // The reply has "xml" only when SatService found an accepted cancellation CF-e; otherwise
        // the field becomes no value and the next check throws.
        sale.cancelXml = xml == reply.end() ? std::nullopt
                                            : std::optional(QString::fromStdString(xml->get<std::string>()));
        if (!sale.cancelXml) {
            throw std::runtime_error("O SAT não cancelou a venda: "
                                     + reply.value("mensagem", std::string("sem mensagem")));
        }
        // A sale with id 42 gives "cancel_sale_42_cfe.xml"; a sale without an id gives
        // "cancel_sale_null_cfe.xml".
        const QString saleId = sale.id ? QString::number(*sale.id) : QStringLiteral("null");
        writeWithoutWaiting(QStringLiteral("cancel_sale_") + saleId + QStringLiteral("_cfe.xml"), *sale.cancelXml);
    } catch (const std::exception &error) {
        // Also catches the SatService constructor's "file not found" error and any JSON access
        // error, so the caller sees one error type with the same prefix.
        throw std::runtime_error(std::string("Erro no cancelamento da ultima venda\n") + error.what() + "\n");
    }
}
