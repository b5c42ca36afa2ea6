#include "services/api_service.h"

#include <nlohmann/json.hpp>

#include "app/models/appointments.h"
#include "app/models/cashier.h"
#include "app/models/categories.h"
#include "app/models/channels.h"
#include "app/models/check_cashier.h"
#include "app/models/cities.h"
#include "app/models/company.h"
#include "app/models/credit.h"
#include "app/models/customers.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/itens.h"
#include "app/models/model_error.h"
#include "app/models/mymaterial.h"
#include "app/models/payments_methods.h"
#include "app/models/position_cashier.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "app/models/sale_per_professional.h"
#include "app/models/services.h"
#include "app/models/state.h"
#include "platform/local_store.h"
#include "services/request_text.h"
#include "services/store_policy.h"

namespace {

using Kind = ApiError::Kind;
using Decoding = ApiFrame::Decoding;
using Keys = std::vector<std::string>;

const QByteArray kGet = "GET";
const QByteArray kPost = "POST";
const QByteArray kPut = "PUT";
const QByteArray kDelete = "DELETE";

template<typename... Key>
Keys keys(Key... key)
{
    return Keys{std::string(key)...};
}

// An answer of the expected status and the value read at its key path.
struct Reading {
    ApiAnswer answer;
    Json value;
};

// Sends, checks the status and reads the value at keys of the decoded body.
QCoro::Task<Reading> fetch(QByteArray verb, QString path, QString query, std::optional<Json> body,
                           int expected, Kind kind, Decoding decoding, Keys keys)
{
    ApiAnswer answer = co_await ApiFrame::send(verb, path, query, std::move(body));
    ApiFrame::expect(answer, expected, kind);
    const Json document = ApiFrame::decode(answer, decoding);
    Json value = ApiFrame::at(answer, document, keys);
    co_return Reading{std::move(answer), std::move(value)};
}

// Sends and checks the status; the body is not read.
QCoro::Task<bool> confirm(QByteArray verb, QString path, QString query, std::optional<Json> body,
                          int expected, Kind kind)
{
    const ApiAnswer answer = co_await ApiFrame::send(verb, path, query, std::move(body));
    ApiFrame::expect(answer, expected, kind);
    co_return true;
}

// Runs a record reading; its failure becomes a Shape error of the answer.
template<typename Parse>
auto readRecords(const ApiAnswer &answer, Parse parse) -> decltype(parse())
{
    try {
        return parse();
    } catch (const ModelError &error) {
        throw ApiFrame::shape(answer, QStringLiteral("record: %1").arg(QString::fromStdString(error.what())));
    } catch (const Json::exception &error) {
        throw ApiFrame::shape(answer, QStringLiteral("record: %1").arg(QString::fromStdString(error.what())));
    }
}

template<typename Parse>
QCoro::Task<decltype(std::declval<Parse>()(Json()))> getList(QString path, QString query, Decoding decoding,
                                                            Keys keys, Parse parse)
{
    const Reading reading = co_await fetch(kGet, path, query, std::nullopt, 200, Kind::Messages, decoding, keys);
    const Json list = ApiFrame::listAt(reading.answer, reading.value, {});
    co_return readRecords(reading.answer, [&] { return parse(list); });
}

LocalStore &store()
{
    return StorePolicy::store();
}

QString idPath(const char *prefix, qint64 id, const char *suffix = "")
{
    return QString::fromLatin1(prefix) + QString::number(id) + QString::fromLatin1(suffix);
}

Json optionalId(const std::optional<qint64> &id)
{
    return id ? Json(*id) : Json();
}

Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json();
}

// A value of the sign-in answer must be of its kind or absent.
void requireKind(const ApiAnswer &answer, const Json &value, Json::value_t kind, const char *what)
{
    const bool integerKind = kind == Json::value_t::number_integer;
    const bool matches = integerKind ? value.is_number_integer() : value.type() == kind;
    if (!value.is_null() && !matches)
        throw ApiFrame::shape(answer, QStringLiteral("unexpected kind at %1").arg(QString::fromLatin1(what)));
}

// A store key of sign-in and where the answer holds its value.
struct SignInField {
    const char *storeKey;
    const Json *from;
    const char *key;
    Json::value_t kind;
};

} // namespace

ApiFrame::Headers ApiService::authHeader()
{
    return ApiFrame::headers();
}

QCoro::Task<bool> ApiService::signin(QString email, QString password)
{
    const Json body = {{"email", email.toStdString()}, {"password", password.toStdString()}};
    const Reading reading = co_await fetch(kPost, QStringLiteral("/auth/v1/signin"), QString(), body, 201,
                                           Kind::Messages, Decoding::Utf8, keys("content"));
    const ApiAnswer &answer = reading.answer;
    const Json &content = reading.value;
    const Json user = ApiFrame::at(answer, content, {"user"});
    const Json company = ApiFrame::at(answer, user, {"default_company"});
    LocalStore &local = store();

    const Json token = ApiFrame::at(answer, user, {"token"});
    requireKind(answer, token, Json::value_t::string, "content.user.token");
    local.write(QStringLiteral("authToken"), token);

    if (!company.is_object())
        throw ApiFrame::shape(answer, QStringLiteral("no object at content.user.default_company"));
    const Company record = readRecords(answer, [&] { return Company::fromJson(company); });
    local.write(QStringLiteral("company"), record.toJson());
    local.write(QStringLiteral("companyId"), optionalId(record.id));

    Json companies = ApiFrame::at(answer, content, {"companies"});
    if (companies.is_null())
        companies = Json::array();
    requireKind(answer, companies, Json::value_t::array, "content.companies");
    readRecords(answer, [&] { return companiesFromJsonArray(companies); });
    local.write(QStringLiteral("companies"), companies);

    const std::vector<SignInField> fields = {
        {"operatorId", &user, "id", Json::value_t::number_integer},
        {"operatorName", &user, "name", Json::value_t::string},
        {"operatorPhoto", &user, "avatar_url", Json::value_t::string},
        {"pickupID", &company, "pickup_category_id", Json::value_t::number_integer},
        {"complementID", &company, "complement_category_id", Json::value_t::number_integer},
        {"defaultAccountId", &company, "default_account_id", Json::value_t::number_integer},
    };
    for (const auto &field : fields) {
        const Json value = ApiFrame::at(answer, *field.from, {field.key});
        requireKind(answer, value, field.kind, field.key);
        local.write(QString::fromLatin1(field.storeKey), value);
    }

    const QList<Professional> professionals = co_await getProfessionals();
    Json list = Json::array();
    for (const Professional &professional : professionals)
        list.push_back(professional.toJson());
    local.write(QStringLiteral("professionals"), list);
    co_return true;
}

QCoro::Task<bool> ApiService::forgetPassword(QString email)
{
    const Json body = {{"email", email.toStdString()}};
    co_return co_await confirm(kPost, QStringLiteral("/auth/v1/authentications/forgot_password"), QString(), body,
                               201, Kind::Forgot);
}

QCoro::Task<bool> ApiService::changePassword(QString password, QString newPassword)
{
    const Json body = {{"password", password.toStdString()}, {"new_password", newPassword.toStdString()}};
    co_return co_await confirm(kPost, QStringLiteral("/private/v1/users/change_password"), QString(), body, 201,
                               Kind::Message);
}

QCoro::Task<bool> ApiService::postChangeCompany(qint64 companyId)
{
    const Json body = {{"company_id", companyId}};
    const Reading reading = co_await fetch(kPost, QStringLiteral("/private/v1/users/change_company"), QString(), body,
                                           201, Kind::Messages, Decoding::Declared, keys("content"));
    if (!reading.value.is_string())
        throw ApiFrame::shape(reading.answer, QStringLiteral("no token text at content"));
    store().write(QStringLiteral("authToken"), reading.value);
    co_return true;
}

QCoro::Task<QList<Professional>> ApiService::getProfessionals()
{
    co_return co_await getList(QStringLiteral("/private/v1/users/list"), QString(), Decoding::Declared, keys("content"),
                               professionalsFromJsonArray);
}

QCoro::Task<bool> ApiService::signout()
{
    co_return true;
}

QCoro::Task<QList<Item>> ApiService::getItens(std::optional<QString> search)
{
    const QString query = RequestText::query({{QStringLiteral("search"), search.value_or(QString())}});
    co_return co_await getList(QStringLiteral("/private/v1/items/list"), query, Decoding::Utf8, keys("content"),
                               itensFromJsonArray);
}

QCoro::Task<QList<Product>> ApiService::getProducts()
{
    co_return co_await getList(QStringLiteral("/private/v1/products/list"), QString(), Decoding::Utf8, keys("content"),
                               productsFromJsonArray);
}

QCoro::Task<QList<Product>> ApiService::getProductBarCode(qint64 barcode)
{
    const QString query = RequestText::query({{QStringLiteral("barcode"), QString::number(barcode)}});
    const Reading reading = co_await fetch(kGet, QStringLiteral("/private/v1/products/get_product_by_barcode"), query,
                                           std::nullopt, 200, Kind::Messages, Decoding::Utf8, keys("content"));
    const Json product = ApiFrame::objectAt(reading.answer, reading.value, {});
    co_return readRecords(reading.answer, [&] { return productsFromJsonArray(Json::array({product})); });
}

QCoro::Task<bool> ApiService::postSales(std::optional<qint64> customerId, double total, double subtotal,
                                        double discount, qint64 cashierId, qint64 salesmanId, Json saleItems,
                                        Json salePayments)
{
    const Json body = {
        {"customer_id", optionalId(customerId)},
        {"total", total},
        {"payment_condition", 1},
        {"subtotal", subtotal},
        {"discount", discount},
        {"cashier_id", cashierId},
        {"salesman_id", salesmanId},
        {"sale_items", std::move(saleItems)},
        {"sale_payments", std::move(salePayments)},
    };
    const Reading reading = co_await fetch(kPost, QStringLiteral("/private/v1/pos"), QString(), body, 201,
                                           Kind::Messages, Decoding::Declared, keys("content", "id"));
    if (!reading.value.is_number_integer())
        throw ApiFrame::shape(reading.answer, QStringLiteral("no integer at content.id"));
    store().write(QStringLiteral("idXML"), reading.value);
    co_return true;
}

QCoro::Task<bool> ApiService::cancelSale(Sale sale, QString reason)
{
    const QString query = RequestText::query({{QStringLiteral("reason_for_cancel"), reason}});
    const QString path = QStringLiteral("/private/v1/pos/") + (sale.id ? QString::number(*sale.id) : QStringLiteral("null"));
    co_return co_await confirm(kDelete, path, query, std::nullopt, 200, Kind::False);
}

QCoro::Task<Json> ApiService::postIssueCfe(Sale sale)
{
    const Json body = {
        {"sale_id", optionalId(sale.id)},
        {"access_key", optionalText(sale.accessKey)},
        {"authorization_xml", optionalText(sale.authorizationXml)},
        {"invoice_number", optionalText(sale.invoiceNumber)},
        {"invoice_serie", optionalText(sale.invoiceSerie)},
        {"emission_at", sale.emissionAt ? Json(RequestText::queryDateTime(*sale.emissionAt).toStdString()) : Json()},
    };
    const Reading reading = co_await fetch(kPut, QStringLiteral("/private/v1/pos/cfe_issue"), QString(), body, 200,
                                           Kind::Messages, Decoding::Declared, keys("content"));
    co_return ApiFrame::objectAt(reading.answer, reading.value, {});
}

namespace {

QCoro::Task<Sale> fetchSale(qint64 saleId, Kind kind)
{
    const Reading reading = co_await fetch(kGet, idPath("/private/v1/sales/", saleId), QString(), std::nullopt, 200,
                                           kind, Decoding::Utf8, keys("content"));
    const Json object = ApiFrame::objectAt(reading.answer, reading.value, {});
    co_return readRecords(reading.answer, [&] { return Sale::fromJson(object); });
}

} // namespace

QCoro::Task<Sale> ApiService::getSale(qint64 saleId)
{
    co_return co_await fetchSale(saleId, Kind::Messages);
}

QCoro::Task<Sale> ApiService::saleShow(qint64 saleId)
{
    co_return co_await fetchSale(saleId, Kind::Exception);
}

QCoro::Task<QList<Sale>> ApiService::getSales(QDateTime date, std::optional<qint64> salesmanId)
{
    const QString day = RequestText::queryDateTime(date);
    const QString query = RequestText::query({
        {QStringLiteral("start_date"), day},
        {QStringLiteral("end_date"), day},
        {QStringLiteral("salesman_id"), salesmanId ? QString::number(*salesmanId) : QString()},
    });
    co_return co_await getList(QStringLiteral("/private/v1/sales/list"), query, Decoding::Utf8, keys("content", "sales"),
                               salesFromJsonArray);
}

QCoro::Task<Json> ApiService::sendDanfe(qint64 saleId)
{
    const Json body = {{"sale_id", saleId}};
    const Reading reading = co_await fetch(kPost, QStringLiteral("/private/v1/nfces"), QString(), body, 201,
                                           Kind::Message, Decoding::Declared, keys("content"));
    co_return ApiFrame::objectAt(reading.answer, reading.value, {});
}

QCoro::Task<bool> ApiService::sendEmailNFE(qint64 saleId, QString email)
{
    const QString query = RequestText::query({
        {QStringLiteral("sale_id"), QString::number(saleId)},
        {QStringLiteral("email"), email},
    });
    co_return co_await confirm(kGet, QStringLiteral("/private/v1/nfces/print"), query, std::nullopt, 200,
                               Kind::Message);
}

QCoro::Task<QList<Payment>> ApiService::getPayment()
{
    const Reading reading = co_await fetch(kGet, QStringLiteral("/private/v1/payment_methods/list"), QString(),
                                           std::nullopt, 200, Kind::Messages, Decoding::Utf8, keys("content"));
    Json list = ApiFrame::listAt(reading.answer, reading.value, {});
    try {
        co_return co_await paymentFromJsonArray(std::move(list));
    } catch (const ModelError &error) {
        throw ApiFrame::shape(reading.answer, QStringLiteral("record: %1").arg(QString::fromStdString(error.what())));
    }
}

QCoro::Task<QList<Credit>> ApiService::getCredit()
{
    const Reading reading = co_await fetch(kGet, QStringLiteral("/private/v1/payment_method_flags/list"), QString(),
                                           std::nullopt, 200, Kind::Messages, Decoding::Utf8, keys("content"));
    Json list = ApiFrame::listAt(reading.answer, reading.value, {});
    try {
        co_return co_await creditFromJsonArray(std::move(list));
    } catch (const ModelError &error) {
        throw ApiFrame::shape(reading.answer, QStringLiteral("record: %1").arg(QString::fromStdString(error.what())));
    }
}

// Registers and finance.

QCoro::Task<QList<CheckCashier>> ApiService::checkCashier()
{
    const QString fixedText = QStringLiteral("Failed to load check cashiers");
    const ApiAnswer answer = co_await ApiFrame::send(kGet, QStringLiteral("/private/v1/cashiers/check_cashier"));
    Json object = {{"id", -1}};
    if (answer.status == 200) {
        const Json content = ApiFrame::at(answer, ApiFrame::decode(answer, Decoding::Declared), keys("content"));
        if (!content.is_null())
            object = content;
        if (!object.is_object())
            throw ApiFrame::shape(answer, QStringLiteral("no object where an object is read"));
    } else if (answer.status != 404) {
        throw ApiFrame::failure(answer, Kind::FixedText, fixedText);
    }
    co_return readRecords(answer, [&] { return QList<CheckCashier>{CheckCashier::fromJson(object)}; });
}

QCoro::Task<bool> ApiService::postNewCashier(double startAmount)
{
    const Json body = {{"start_amount", startAmount}};
    co_return co_await confirm(kPost, QStringLiteral("/private/v1/cashiers"), QString(), body, 201, Kind::Messages);
}

QCoro::Task<bool> ApiService::postNewStartAmount(qint64 cashierId, double startAmount)
{
    const Json body = {{"start_amount", startAmount}};
    co_return co_await confirm(kPut, idPath("/private/v1/cashiers/", cashierId), QString(), body, 200,
                               Kind::Messages);
}

QCoro::Task<QList<PositionCashier>> ApiService::getCashierPosition(qint64 cashierId)
{
    const Reading reading = co_await fetch(kGet, idPath("/private/v1/cashiers/", cashierId), QString(), std::nullopt,
                                           200, Kind::Messages, Decoding::Utf8, keys("content"));
    const Json position = ApiFrame::objectAt(reading.answer, reading.value, {});
    co_return readRecords(reading.answer, [&] { return positionFromJsonArray(Json::array({position})); });
}

QCoro::Task<bool> ApiService::postCloseCashier(double deposit, double endAmount)
{
    const QString query = RequestText::query({
        {QStringLiteral("end_amount"), RequestText::real(endAmount)},
        {QStringLiteral("deposit"), RequestText::real(deposit)},
    });
    co_return co_await confirm(kDelete, QStringLiteral("/private/v1/cashiers"), query, std::nullopt, 200,
                               Kind::Messages);
}

QCoro::Task<bool> ApiService::postReopenCashier()
{
    co_return co_await confirm(kGet, QStringLiteral("/private/v1/cashiers/reopen"), QString(), std::nullopt, 200,
                               Kind::Messages);
}

QCoro::Task<QList<Cashier>> ApiService::getCashiers()
{
    co_return co_await getList(QStringLiteral("/private/v1/cashiers/list"), QString(), Decoding::Declared,
                               keys("content", "cashier"), cashiersFromJsonArray);
}

QCoro::Task<QList<Sale>> ApiService::getSaleByCashier(qint64 cashierId)
{
    co_return co_await getList(idPath("/private/v1/cashiers/", cashierId, "/sales"), QString(), Decoding::Utf8,
                               keys("content"), salesFromJsonArray);
}

QCoro::Task<QList<EntriesCashier>> ApiService::getEntries(qint64 cashierId)
{
    co_return co_await getList(idPath("/private/v1/cashiers/", cashierId, "/entries"), QString(), Decoding::Utf8,
                               keys("content"), entriesCashierFromJsonArray);
}

QCoro::Task<QList<Categorie>> ApiService::getCategories()
{
    co_return co_await getList(QStringLiteral("/private/v1/categories/list"), QString(), Decoding::Utf8,
                               keys("content", "categories"), categoriesFromJsonArray);
}

QCoro::Task<bool> ApiService::postEntries(qint64 categoryId, QString description, double amount, QString operation)
{
    const std::string now = RequestText::isoDateTime(QDateTime::currentDateTime()).toStdString();
    const Json body = {
        {"category_id", categoryId},
        {"description", description.toStdString()},
        {"amount", amount},
        {"operation", operation.toStdString()},
        {"account_id", store().read(QStringLiteral("defaultAccountId"))},
        {"competence_date", now},
        {"due_date", now},
        {"payed", "TRUE"},
    };
    co_return co_await confirm(kPost, QStringLiteral("/private/v1/entries"), QString(), body, 201, Kind::Messages);
}

QCoro::Task<QList<Entries>> ApiService::getEntriesIndex(QDateTime date)
{
    const QString day = RequestText::queryDateTime(date);
    const QString query = RequestText::query({{QStringLiteral("start_date"), day}, {QStringLiteral("end_date"), day}});
    co_return co_await getList(QStringLiteral("/private/v1/entries/list"), query, Decoding::Utf8,
                               keys("content", "entries"), entriesFromJsonArray);
}

QCoro::Task<bool> ApiService::cancelEntry(qint64 entryId)
{
    co_return co_await confirm(kDelete, idPath("/entries/", entryId), QString(), std::nullopt, 200, Kind::False);
}

// Customers, stock, reports and appointments.

namespace {

Json phones(const QString &number)
{
    return Json::array({{{"number", number.toStdString()}}});
}

Json emails(const QString &address)
{
    return Json::array({{{"address", address.toStdString()}}});
}

} // namespace

QCoro::Task<QList<Customer>> ApiService::getCustomers(QString search)
{
    const QString query = RequestText::query({{QStringLiteral("search"), search}});
    co_return co_await getList(QStringLiteral("/private/v1/contacts/list"), query, Decoding::Utf8,
                               keys("content", "contacts"), custumersFromJsonArray);
}

QCoro::Task<Json> ApiService::getCustomerById(qint64 customerId)
{
    const Reading reading = co_await fetch(kGet, idPath("/private/v1/contacts/", customerId), QString(), std::nullopt,
                                           200, Kind::Messages, Decoding::Utf8, keys("content"));
    co_return ApiFrame::objectAt(reading.answer, reading.value, {});
}

QCoro::Task<bool> ApiService::postCustumers(CustomerValues v)
{
    const Json body = {
        {"contributor_type", v.contributorType.toStdString()},
        {"short_name", v.name.toStdString()},
        {"full_name", v.name.toStdString()},
        {"federal_tax_id", v.federalTaxId.toStdString()},
        {"phones", phones(v.phone)},
        {"emails", emails(v.email)},
        {"city_id", v.cityId},
        {"state_id", v.stateId},
        {"country_id", 1},
        {"address", v.address.toStdString()},
        {"zip", v.zip.toStdString()},
        {"neighborhood", v.neighborhood.toStdString()},
        {"address_number", v.addressNumber},
        {"complement", v.complement.toStdString()},
        {"channel_id", v.channelId},
        {"birthdate", v.birthdate.toStdString()},
    };
    co_return co_await confirm(kPost, QStringLiteral("/private/v1/contacts"), QString(), body, 201, Kind::Messages);
}

QCoro::Task<bool> ApiService::updateCustomers(qint64 customerId, CustomerValues v)
{
    const Json body = {
        {"id", customerId},
        {"short_name", v.name.toStdString()},
        {"contributor_type", v.contributorType.toStdString()},
        {"full_name", v.name.toStdString()},
        {"federal_tax_id", v.federalTaxId.toStdString()},
        {"phones", phones(v.phone)},
        {"emails", emails(v.email)},
        {"city_id", v.cityId},
        {"state_id", v.stateId},
        {"country_id", 1},
        {"address", v.address.toStdString()},
        {"zip", v.zip.toStdString()},
        {"neighborhood", v.neighborhood.toStdString()},
        {"address_number", v.addressNumber},
        {"complement", v.complement.toStdString()},
        {"channel_id", v.channelId},
        {"birthdate", v.birthdate.toStdString()},
    };
    co_return co_await confirm(kPut, idPath("/private/v1/contacts/", customerId), QString(), body, 200,
                               Kind::Messages);
}

QCoro::Task<QList<Statie>> ApiService::getState()
{
    const QString query = RequestText::query({{QStringLiteral("country_id"), QStringLiteral("1")}});
    co_return co_await getList(QStringLiteral("/private/v1/states/list"), query, Decoding::Utf8, keys("content"),
                               statesFromJsonArray);
}

QCoro::Task<QList<City>> ApiService::getCity(qint64 stateId)
{
    const QString query = RequestText::query({{QStringLiteral("state_id"), QString::number(stateId)}});
    co_return co_await getList(QStringLiteral("/private/v1/cities/list"), query, Decoding::Utf8, keys("content"),
                               citiesFromJsonArray);
}

QCoro::Task<QList<Channel>> ApiService::getChannels()
{
    co_return co_await getList(QStringLiteral("/private/v1/channels/list"), QString(), Decoding::Utf8,
                               keys("content"), channelsFromJsonArray);
}

QCoro::Task<QList<Mymaterial>> ApiService::getMymaterials()
{
    co_return co_await getList(QStringLiteral("/materials"), QString(), Decoding::Declared, keys("materials"),
                               mymaterialsFromJsonArray);
}

QCoro::Task<bool> ApiService::postMaterials(QString name, qint64 initialQuantity, qint64 minimumQuantity)
{
    const Json body = {{"material",
                        {{"name", name.toStdString()},
                         {"initial_quantity", initialQuantity},
                         {"minimum_quantity", minimumQuantity}}}};
    co_return co_await confirm(kPost, QStringLiteral("/materials"), QString(), body, 200, Kind::Messages);
}

QCoro::Task<bool> ApiService::postAdjusts(qint64 itemId, QString reason, QString operation, qint64 quantity)
{
    const Json body = {
        {"id", itemId},
        {"reason", reason.toStdString()},
        {"operator", operation.toStdString()},
        {"quantity", quantity},
        {"status", "DONE"},
    };
    co_return co_await confirm(kPost, idPath("/private/v1/adjusts/", itemId), QString(), body, 201, Kind::Messages);
}

QCoro::Task<QList<SalePerProfessional>> ApiService::getSalesPerProfessional(QDateTime endDate, QDateTime startDate)
{
    const QString query = RequestText::query({
        {QStringLiteral("start_date"), RequestText::queryDateTime(startDate)},
        {QStringLiteral("end_date"), RequestText::queryDateTime(endDate)},
    });
    co_return co_await getList(QStringLiteral("/reports/sales_per_professional"), query, Decoding::Declared,
                               keys("professionals"), salesProfissionalFromJsonArray);
}

QCoro::Task<QList<AppoitmentModel>> ApiService::getAppointments()
{
    co_return co_await getList(QStringLiteral("/appointments"), QString(), Decoding::Declared, keys("appointments"),
                               appointementsFromJsonArray);
}

namespace {

Json appointmentBody(const std::optional<qint64> &professionalId, const Json &note,
                     const std::optional<qint64> &customerId, const QString &status,
                     const std::optional<qint64> &serviceId, const QDateTime &startedAt, const QDateTime &endedAt)
{
    return {{"appointment",
             {{"professional_id", optionalId(professionalId)},
              {"note", note},
              {"customer_id", optionalId(customerId)},
              {"status", status.toStdString()},
              {"service_id", optionalId(serviceId)},
              {"started_at", RequestText::isoDateTime(startedAt).toStdString()},
              {"ended_at", RequestText::isoDateTime(endedAt).toStdString()}}}};
}

} // namespace

QCoro::Task<bool> ApiService::postAppointment(std::optional<qint64> professionalId, QString note,
                                              std::optional<qint64> customerId, std::optional<qint64> serviceId,
                                              QDateTime startedAt, QDateTime endedAt)
{
    const Json body = appointmentBody(professionalId, note.toStdString(), customerId, QStringLiteral("SCHEDULED"),
                                      serviceId, startedAt, endedAt);
    co_return co_await confirm(kPost, QStringLiteral("/appointments"), QString(), body, 200, Kind::Messages);
}

QCoro::Task<bool> ApiService::updateAppointment(qint64 appointmentId, std::optional<qint64> professionalId,
                                                std::optional<QString> note, std::optional<qint64> customerId,
                                                QString status, std::optional<qint64> serviceId,
                                                QDateTime startedAt, QDateTime endedAt)
{
    const Json body = appointmentBody(professionalId, optionalText(note), customerId, status, serviceId, startedAt,
                                      endedAt);
    co_return co_await confirm(kPut, idPath("/appointments/", appointmentId), QString(), body, 200, Kind::Messages);
}

QCoro::Task<QList<AppoitmentModel>> ApiService::getHistoryAppointment(qint64 appointmentId)
{
    co_return co_await getList(idPath("/appointments/", appointmentId, "/history"), QString(), Decoding::Declared,
                               Keys(), appointementsFromJsonArray);
}

QCoro::Task<QList<Service>> ApiService::getServices()
{
    co_return co_await getList(QStringLiteral("/private/v1/services/list"), QString(), Decoding::Utf8,
                               keys("content"), servicesFromJsonArray);
}
