#include "app/models/sale.h"

#include "app/models/json_reader.h"
#include "platform/log.h"
#include "services/io_service.h"
#include "services/nfc_service.h"
#include "services/sat_service.h"

#include <QCoroTask>

#include <stdexcept>

namespace {

void readCustomer(const Json &map, Sale &sale)
{
    const Json &customer = JsonReader::value(map, "customer");
    if (customer.is_object()) {
        sale.customerTaxId = JsonReader::text(customer, "federal_tax_id");
        sale.customerName = JsonReader::text(customer, "short_name");
        sale.customerId = JsonReader::integer(customer, "id");
        return;
    }
    sale.customerTaxId = JsonReader::text(map, "customer");
    sale.customerName = sale.customerTaxId;
    sale.customerId = 0;
}

std::optional<qint64> readCanceledBy(const Json &map)
{
    const Json &canceledBy = JsonReader::value(map, "canceled_by");
    if (canceledBy.is_object())
        return JsonReader::integer(canceledBy, "id");
    return 0;
}

} // namespace

bool Sale::hasProducts() const
{
    for (const SaleItem &item : saleItems) {
        if (item.itemType == QStringLiteral("Product"))
            return true;
    }
    return false;
}

Sale Sale::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Sale");
    Sale sale;
    sale.id = JsonReader::integer(map, "id");
    sale.createdById = JsonReader::integer(map, "created_by_id");
    sale.createdAt = JsonReader::patternDateTime(map, "created_at");
    sale.emissionAt = JsonReader::isoDateTime(map, "emission_at");
    sale.status = JsonReader::text(map, "status");
    sale.total = JsonReader::numberOrText(map, "total").value_or(0.0);
    sale.subtotal = JsonReader::numberOrText(map, "subtotal").value_or(0.0);
    sale.discount = JsonReader::numberOrText(map, "discount").value_or(0.0);
    sale.saleItems = JsonReader::recordList<SaleItem>(map, "sale_items");
    sale.salePayments = JsonReader::recordList<SalePayment>(map, "sale_payments");
    readCustomer(map, sale);
    sale.accessKey = JsonReader::text(map, "access_key");
    sale.authorizationXml = JsonReader::text(map, "authorization_xml");
    sale.reasonForCancel = JsonReader::text(map, "reason_for_cancel");
    sale.cancelXml = JsonReader::text(map, "cancel_xml");
    sale.canceledAt = JsonReader::isoDateTime(map, "canceled_at");
    sale.canceledBy = readCanceledBy(map);
    sale.cashierId = JsonReader::integer(JsonReader::requiredMap(map, "cashier"), "id");
    if (const std::optional<Json> salesman = JsonReader::map(map, "salesman"))
        sale.salesman = Professional::fromJson(*salesman);
    JsonReader::text(map, "professional_name");
    JsonReader::text(map, "charged_name");
    return sale;
}

namespace {

QCoro::Task<void> writeWithoutWaiting(QString name, QString text)
{
    try {
        co_await IoService::write(name, text);
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("Falha ao gravar ") + name + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

void Sale::cancel(const QString &reason)
{
    reasonForCancel = reason;
    canceledAt = QDateTime::currentDateTime();
    cancelXml = QString();
    try {
        // Read at every cancellation, so a change of company is seen.
        const Company company = NfcService::storedCompany();
        SatService sat(company.satModel().value_or(QString()));
        const Json reply = sat.CancelarUltimaVenda(*this);
        const auto xml = reply.find("xml");
        cancelXml = xml == reply.end() ? std::nullopt : std::optional(QString::fromStdString(xml->get<std::string>()));
        if (!cancelXml) {
            throw std::runtime_error("O SAT não cancelou a venda: "
                                     + reply.value("mensagem", std::string("sem mensagem")));
        }
        const QString saleId = id ? QString::number(*id) : QStringLiteral("null");
        writeWithoutWaiting(QStringLiteral("cancel_sale_") + saleId + QStringLiteral("_cfe.xml"), *cancelXml);
    } catch (const std::exception &error) {
        throw std::runtime_error(std::string("Erro no cancelamento da ultima venda\n") + error.what() + "\n");
    }
}

QList<Sale> salesFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Sale>(list);
}
