/*
 * Implements ApiService's calls to the back office. Each method builds a JSON body or a query,
 * sends it through an ApiRoute endpoint and turns the answer into model records. Small answers go
 * through ApiReadings::call with a reading such as confirmed, listBy, oneBy or recordBy. Large
 * lists go through ApiListReading::call, which decodes element by element on a worker thread.
 * Sign-in, company change and sale recording exchange directly, so they can check parts of the
 * answer and write them to the local store. An answer of the wrong shape raises a Shape error of
 * that answer.
 */
#include "services/api_service.h"

#include <type_traits>

#include <nlohmann/json.hpp>

#include "app/models/appointments.h"
#include "app/models/cashier.h"
#include "app/models/categories.h"
#include "app/models/cfe_sync_answer.h"
#include "app/models/channels.h"
#include "app/models/check_cashier.h"
#include "app/models/cities.h"
#include "app/models/company.h"
#include "app/models/credit.h"
#include "app/models/customer_details.h"
#include "app/models/customers.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/fiscal_authorization.h"
#include "app/models/itens.h"
#include "app/models/model_error.h"
#include "app/models/mymaterial.h"
#include "app/models/payments_methods.h"
#include "app/models/position_cashier.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "app/models/sale_per_professional.h"
#include "app/models/sale_request.h"
#include "app/models/services.h"
#include "app/models/state.h"
#include "platform/local_store.h"
#include "platform/local_store_batch.h"
#include "services/api_endpoint.h"
#include "services/api_list_reading.h"
#include "services/api_readings.h"
#include "services/api_routes.h"
#include "services/request_text.h"
#include "services/store_policy.h"

namespace {

namespace Route = ApiRoute;
using namespace ApiReadings;

// Each call asks StorePolicy for the store, and every method here reads and writes that store.
LocalStore &store()
{
    return StorePolicy::store();
}

// A value of the sign-in answer must be of its kind or absent.
void requireKind(const ApiAnswer &answer, const Json &value, Json::value_t kind, const char *what)
{
    // is_number_integer also accepts unsigned numbers, so a positive id such as 42, which nlohmann
    // parses as number_unsigned, still matches an integer field. Every other kind must match
    // exactly.
    const bool integerKind = kind == Json::value_t::number_integer;
    const bool matches = integerKind ? value.is_number_integer() : value.type() == kind;
    // Null passes, so a key missing from the answer, which ApiFrame::at returns as null, is stored
    // as null.
    if (!value.is_null() && !matches)
        throw ApiFrame::shape(answer, QStringLiteral("unexpected kind at %1").arg(QString::fromLatin1(what)));
}

// A store key of sign-in and where the answer holds its value.
struct SignInField {
    const char *storeKey;
    // Points at signin's local user or company copy, so the table must not outlive those locals.
    const Json *from;
    // The key inside that object. It also names the field in a kind failure.
    const char *key;
    // The kind the value must have when it is present.
    Json::value_t kind;
};

} // namespace

ApiFrame::Headers ApiService::authHeader()
{
    return ApiFrame::headers();
}

// Authentication and the signed-in user.

QCoro::Task<bool> ApiService::signin(QString email, QString password)
{
    const Json body = {{"email", email.toStdString()}, {"password", password.toStdString()}};
    // The endpoint's key path is content, so reading.value is the content object.
    const ApiReading reading = co_await ApiEndpoint::exchange(Route::signin, withBody(body));
    const ApiAnswer &answer = reading.answer;
    const Json &content = reading.value;
    // Copies of user and company are kept so the SignInField table below can point at them.
    const Json user = ApiFrame::at(answer, content, {"user"});
    const Json company = ApiFrame::at(answer, user, {"default_company"});
    LocalStore &local = store();
    // Writes from here to batch.commit() go through the batch. The commit comes only after every
    // check below has passed.
    LocalStoreBatch batch(local);

    const Json token = ApiFrame::at(answer, user, {"token"});
    // A missing token passes this check and is written as null.
    requireKind(answer, token, Json::value_t::string, "content.user.token");
    local.write(QStringLiteral("authToken"), token);

    // Unlike the other sign-in values, the default company may not be absent: it must be an object
    // for Company::fromJson.
    if (!company.is_object())
        throw ApiFrame::shape(answer, QStringLiteral("no object at content.user.default_company"));
    // readRecords turns a model or JSON error of the record into a Shape error of the answer.
    const Company record = readRecords(answer, [&] { return Company::fromJson(company); });
    local.write(QStringLiteral("company"), record.toJson());
    // A company without an id stores companyId as null.
    local.write(QStringLiteral("companyId"), RequestText::orNull(record.id));

    Json companies = ApiFrame::at(answer, content, {"companies"});
    // A missing company list is stored as an empty array.
    if (companies.is_null())
        companies = Json::array();
    requireKind(answer, companies, Json::value_t::array, "content.companies");
    // The parse only validates the list. Its records are discarded, and the raw JSON is stored.
    readRecords(answer, [&] { return companiesFromJsonArray(companies); });
    local.write(QStringLiteral("companies"), companies);

    // For example, the first row writes user.id under operatorId and requires it to be an integer
    // when present.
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
    batch.commit();

    // The professionals are fetched after the commit. If this request fails, the error is raised
    // from signin and the values above stay committed.
    const QList<Professional> professionals = co_await getProfessionals();
    Json list = Json::array();
    for (const Professional &professional : professionals)
        list.push_back(professional.toJson());
    // This write is outside the batch.
    local.write(QStringLiteral("professionals"), list);
    co_return true;
}

QCoro::Task<bool> ApiService::forgetPassword(QString email)
{
    // confirmed ignores the reading, so a completed call always yields true.
    return call(Route::forgotPassword, withBody({{"email", email.toStdString()}}), confirmed);
}

QCoro::Task<bool> ApiService::changePassword(QString password, QString newPassword)
{
    const Json body = {{"password", password.toStdString()}, {"new_password", newPassword.toStdString()}};
    return call(Route::changePassword, withBody(body), confirmed);
}

QCoro::Task<bool> ApiService::postChangeCompany(qint64 companyId)
{
    const Json body = {{"company_id", companyId}};
    const ApiReading reading = co_await ApiEndpoint::exchange(Route::changeCompany, withBody(body));
    // The new token must be text. Anything else raises Shape and leaves the stored token as it
    // was.
    if (!reading.value.is_string())
        throw ApiFrame::shape(reading.answer, QStringLiteral("no token text at content"));
    // This write replaces the token stored at sign-in, without a batch.
    store().write(QStringLiteral("authToken"), reading.value);
    co_return true;
}

QCoro::Task<QList<Professional>> ApiService::getProfessionals()
{
    return call(Route::users, {}, listBy(professionalsFromJsonArray));
}

QCoro::Task<bool> ApiService::signout()
{
    // No request is sent. The task only completes with true.
    co_return true;
}

// Catalogue, sales and fiscal.

QCoro::Task<QList<Item>> ApiService::getItens(std::optional<QString> search)
{
    // With no search, the query still carries search with an empty value.
    return ApiListReading::call<Item>(Route::items, withQuery({{"search", search.value_or(QString())}}),
                                      Item::fromJson);
}

QCoro::Task<QList<Product>> ApiService::getProducts()
{
    return ApiListReading::call<Product>(Route::products, {}, Product::fromJson);
}

QCoro::Task<QList<Product>> ApiService::getProductBarCode(qint64 barcode)
{
    // oneBy wraps the object at content in a one-element array, so the parser yields a list of
    // exactly one product.
    return call(Route::productByBarcode, withQuery({{"barcode", QString::number(barcode)}}),
                            oneBy(productsFromJsonArray));
}

QCoro::Task<QList<Payment>> ApiService::getPayment()
{
    return call(Route::paymentMethods, {}, listBy(paymentFromJsonArray));
}

QCoro::Task<QList<Credit>> ApiService::getCredit()
{
    return call(Route::cardBrands, {}, listBy(creditFromJsonArray));
}

QCoro::Task<qint64> ApiService::postSales(std::optional<qint64> customerId, double total, double subtotal,
                                        double discount, qint64 cashierId, qint64 salesmanId, Json saleItems,
                                        Json salePayments)
{
    // payment_condition is always 1. An absent customer becomes null.
    const Json body = {
        {"customer_id", RequestText::orNull(customerId)},
        {"total", total},
        {"payment_condition", 1},
        {"subtotal", subtotal},
        {"discount", discount},
        {"cashier_id", cashierId},
        {"salesman_id", salesmanId},
        {"sale_items", std::move(saleItems)},
        {"sale_payments", std::move(salePayments)},
    };
    const ApiReading reading = co_await ApiEndpoint::exchange(Route::recordSale, withBody(body));
    // An unsigned id also passes is_number_integer before get<qint64> reads it.
    if (!reading.value.is_number_integer())
        throw ApiFrame::shape(reading.answer, QStringLiteral("no integer at content.id"));
    // The sale id is stored under idXML before it is returned.
    store().write(QStringLiteral("idXML"), reading.value);
    co_return reading.value.get<qint64>();
}

QCoro::Task<qint64> ApiService::postSales(SaleRequest request)
{
    co_return co_await postSales(request.customerId(), request.total(), request.subtotal(), request.discount(),
                                 request.cashierId(), request.salesmanId(), request.itemMaps(),
                                 request.paymentMaps());
}

QCoro::Task<bool> ApiService::cancelSale(Sale sale, QString reason)
{
    // A sale without an id sends the path value null, giving /private/v1/pos/null.
    const QString id = sale.id ? QString::number(*sale.id) : QStringLiteral("null");
    return call(Route::cancelSale, withQuery({{"reason_for_cancel", reason}}, id), confirmed);
}

QCoro::Task<Json> ApiService::postIssueCfe(Sale sale)
{
    std::optional<QString> emissionAt;
    // The emission time is formatted only when present. Otherwise emission_at is sent as null.
    if (sale.emissionAt)
        emissionAt = RequestText::queryDateTime(*sale.emissionAt);
    const Json body = {
        {"sale_id", RequestText::orNull(sale.id)},
        {"access_key", RequestText::orNull(sale.accessKey)},
        {"authorization_xml", RequestText::orNull(sale.authorizationXml)},
        {"invoice_number", RequestText::orNull(sale.invoiceNumber)},
        {"invoice_serie", RequestText::orNull(sale.invoiceSerie)},
        {"emission_at", RequestText::orNull(emissionAt)},
    };
    // object returns the whole content object, unparsed, as the result.
    return call(Route::issueCfe, withBody(body), object);
}

QCoro::Task<CfeSyncAnswer> ApiService::syncCfe(Sale sale)
{
    // CfeSyncAnswer::fromJson runs outside readRecords, so an error it raises is not turned into
    // Shape.
    co_return CfeSyncAnswer::fromJson(co_await postIssueCfe(std::move(sale)));
}

QCoro::Task<Sale> ApiService::getSale(qint64 saleId)
{
    return call(Route::sale, forId(saleId), recordBy(Sale::fromJson));
}

QCoro::Task<Sale> ApiService::saleShow(qint64 saleId)
{
    // This differs from getSale only in the route's failure kind.
    return call(Route::saleShown, forId(saleId), recordBy(Sale::fromJson));
}

QCoro::Task<QList<Sale>> ApiService::getSales(QDateTime date, std::optional<qint64> salesmanId)
{
    // The same day is both start and end. A missing salesman leaves salesman_id empty in the
    // query.
    const QString day = RequestText::queryDateTime(date);
    const QString salesman = salesmanId ? QString::number(*salesmanId) : QString();
    return ApiListReading::call<Sale>(
        Route::sales, withQuery({{"start_date", day}, {"end_date", day}, {"salesman_id", salesman}}), Sale::fromJson);
}

QCoro::Task<Json> ApiService::sendDanfe(qint64 saleId)
{
    return call(Route::danfe, withBody({{"sale_id", saleId}}), object);
}

QCoro::Task<FiscalAuthorization> ApiService::issueNfce(qint64 saleId)
{
    // As in syncCfe, this parse runs after the call's readRecords, so its errors pass through
    // unchanged.
    co_return FiscalAuthorization::fromNfceAnswer(co_await sendDanfe(saleId));
}

QCoro::Task<bool> ApiService::sendEmailNFE(qint64 saleId, QString email)
{
    return call(Route::emailNfe, withQuery({{"sale_id", QString::number(saleId)}, {"email", email}}),
                            confirmed);
}

// Registers and finance.

QCoro::Task<QList<CheckCashier>> ApiService::checkCashier()
{
    // openRegister turns a null content into the record of id -1.
    return call(Route::checkCashier, {}, openRegister);
}

QCoro::Task<bool> ApiService::postNewCashier(double startAmount)
{
    return call(Route::openCashier, withBody({{"start_amount", startAmount}}), confirmed);
}

QCoro::Task<bool> ApiService::postNewStartAmount(qint64 cashierId, double startAmount)
{
    // The cashier id fills the %1 of the path, and the new amount goes in the body.
    return call(Route::startAmount, withBody({{"start_amount", startAmount}}, QString::number(cashierId)),
                            confirmed);
}

QCoro::Task<QList<PositionCashier>> ApiService::getCashierPosition(qint64 cashierId)
{
    // The object at content becomes the single element of the list positionFromJsonArray parses.
    return call(Route::cashierPosition, forId(cashierId), oneBy(positionFromJsonArray));
}

QCoro::Task<bool> ApiService::postCloseCashier(double deposit, double endAmount)
{
    // Both amounts are formatted as query text by RequestText::real.
    return call(Route::closeCashier,
                            withQuery({{"end_amount", RequestText::real(endAmount)},
                                       {"deposit", RequestText::real(deposit)}}),
                            confirmed);
}

QCoro::Task<bool> ApiService::postReopenCashier()
{
    return call(Route::reopenCashier, {}, confirmed);
}

QCoro::Task<QList<Cashier>> ApiService::getCashiers()
{
    return ApiListReading::call<Cashier>(Route::cashiers, {}, Cashier::fromJson);
}

QCoro::Task<QList<Sale>> ApiService::getSaleByCashier(qint64 cashierId)
{
    // Sales of a register use their own reader, registerSaleFromJson, not Sale::fromJson.
    return ApiListReading::call<Sale>(Route::cashierSales, forId(cashierId), registerSaleFromJson);
}

QCoro::Task<QList<EntriesCashier>> ApiService::getEntries(qint64 cashierId)
{
    return ApiListReading::call<EntriesCashier>(Route::cashierEntries, forId(cashierId), EntriesCashier::fromJson);
}

QCoro::Task<QList<Categorie>> ApiService::getCategories()
{
    return call(Route::categories, {}, listBy(categoriesFromJsonArray));
}

QCoro::Task<bool> ApiService::postEntries(std::optional<qint64> categoryId, QString description, double amount,
                                          QString operation)
{
    // One timestamp serves both the competence date and the due date.
    const std::string now = RequestText::isoDateTime(QDateTime::currentDateTime()).toStdString();
    const Json body = {
        {"category_id", categoryId ? Json(*categoryId) : Json(nullptr)},
        {"description", description.toStdString()},
        {"amount", amount},
        {"operation", operation.toStdString()},
        {"account_id", store().read(QStringLiteral("defaultAccountId"))},
        {"competence_date", now},
        {"due_date", now},
        {"payed", "TRUE"},
    };
    return call(Route::newEntry, withBody(body), confirmed);
}

QCoro::Task<QList<Entries>> ApiService::getEntriesIndex(QDateTime date)
{
    const QString day = RequestText::queryDateTime(date);
    return ApiListReading::call<Entries>(Route::entries, withQuery({{"start_date", day}, {"end_date", day}}),
                                         Entries::fromJson);
}

QCoro::Task<bool> ApiService::cancelEntry(qint64 entryId)
{
    return call(Route::cancelEntry, forId(entryId), confirmed);
}

// Customers, stock, reports and appointments.

namespace {

// The customer body after its leading keys, which differ between create and update.
void addCustomerValues(Json &body, const ApiService::CustomerValues &v)
{
    body["full_name"] = v.name.toStdString();
    body["federal_tax_id"] = v.federalTaxId.toStdString();
    // Each list carries one entry. For example, a phone of 555 becomes [{"number":"555"}].
    body["phones"] = Json::array({{{"number", v.phone.toStdString()}}});
    body["emails"] = Json::array({{{"address", v.email.toStdString()}}});
    body["city_id"] = v.cityId;
    body["state_id"] = v.stateId;
    // The country is always 1, the same country getState asks for.
    body["country_id"] = 1;
    body["address"] = v.address.toStdString();
    body["zip"] = v.zip.toStdString();
    body["neighborhood"] = v.neighborhood.toStdString();
    body["address_number"] = v.addressNumber;
    body["complement"] = v.complement.toStdString();
    body["channel_id"] = v.channelId;
    body["birthdate"] = v.birthdate.toStdString();
}

} // namespace

QCoro::Task<QList<Customer>> ApiService::getCustomers(QString search)
{
    return ApiListReading::call<Customer>(Route::customers, withQuery({{"search", search}}), Customer::fromJson);
}

QCoro::Task<CustomerDetails> ApiService::getCustomerById(qint64 customerId)
{
    return call(Route::customer, forId(customerId), recordBy(CustomerDetails::fromJson));
}

QCoro::Task<bool> ApiService::postCustumers(CustomerValues values)
{
    // A new customer sends only these two leading keys. short_name repeats the full name.
    Json body = {{"contributor_type", values.contributorType.toStdString()}, {"short_name", values.name.toStdString()}};
    addCustomerValues(body, values);
    return call(Route::newCustomer, withBody(std::move(body)), confirmed);
}

QCoro::Task<bool> ApiService::updateCustomers(qint64 customerId, CustomerValues values)
{
    // The update also sends the id in the body, besides the path value.
    Json body = {{"id", customerId},
                 {"short_name", values.name.toStdString()},
                 {"contributor_type", values.contributorType.toStdString()}};
    addCustomerValues(body, values);
    return call(Route::updateCustomer, withBody(std::move(body), QString::number(customerId)), confirmed);
}

QCoro::Task<QList<Statie>> ApiService::getState()
{
    // The states are always those of country 1.
    return call(Route::states, withQuery({{"country_id", "1"}}), listBy(statesFromJsonArray));
}

QCoro::Task<QList<City>> ApiService::getCity(qint64 stateId)
{
    return call(Route::cities, withQuery({{"state_id", QString::number(stateId)}}),
                            listBy(citiesFromJsonArray));
}

QCoro::Task<QList<Channel>> ApiService::getChannels()
{
    return call(Route::channels, {}, listBy(channelsFromJsonArray));
}

QCoro::Task<QList<Mymaterial>> ApiService::getMymaterials()
{
    return call(Route::materials, {}, listBy(mymaterialsFromJsonArray));
}

QCoro::Task<bool> ApiService::postMaterials(QString name, qint64 initialQuantity, qint64 minimumQuantity)
{
    // The fields are nested under the key material.
    const Json body = {{"material",
                        {{"name", name.toStdString()},
                         {"initial_quantity", initialQuantity},
                         {"minimum_quantity", minimumQuantity}}}};
    return call(Route::newMaterial, withBody(body), confirmed);
}

QCoro::Task<bool> ApiService::postAdjusts(qint64 itemId, QString reason, QString operation, qint64 quantity)
{
    // The operation travels under the key operator, and status is always DONE.
    const Json body = {
        {"id", itemId},
        {"reason", reason.toStdString()},
        {"operator", operation.toStdString()},
        {"quantity", quantity},
        {"status", "DONE"},
    };
    return call(Route::adjust, withBody(body, QString::number(itemId)), confirmed);
}

// endDate comes first among the parameters but fills end_date, so swapping the arguments swaps the
// range.
QCoro::Task<QList<SalePerProfessional>> ApiService::getSalesPerProfessional(QDateTime endDate, QDateTime startDate)
{
    return call(Route::salesPerProfessional,
                            withQuery({{"start_date", RequestText::queryDateTime(startDate)},
                                       {"end_date", RequestText::queryDateTime(endDate)}}),
                            listBy(salesProfissionalFromJsonArray));
}

QCoro::Task<QList<AppoitmentModel>> ApiService::getAppointments()
{
    return ApiListReading::call<AppoitmentModel>(Route::appointments, {}, AppoitmentModel::fromJson);
}

namespace {

// Both create and update send this body nested under appointment. An absent id or note is sent as
// null, and both times in ISO form.
Json appointmentBody(const std::optional<qint64> &professionalId, const std::optional<QString> &note,
                     const std::optional<qint64> &customerId, const QString &status,
                     const std::optional<qint64> &serviceId, const QDateTime &startedAt, const QDateTime &endedAt)
{
    return {{"appointment",
             {{"professional_id", RequestText::orNull(professionalId)},
              {"note", RequestText::orNull(note)},
              {"customer_id", RequestText::orNull(customerId)},
              {"status", status.toStdString()},
              {"service_id", RequestText::orNull(serviceId)},
              {"started_at", RequestText::isoDateTime(startedAt).toStdString()},
              {"ended_at", RequestText::isoDateTime(endedAt).toStdString()}}}};
}

} // namespace

QCoro::Task<bool> ApiService::postAppointment(std::optional<qint64> professionalId, QString note,
                                              std::optional<qint64> customerId, std::optional<qint64> serviceId,
                                              QDateTime startedAt, QDateTime endedAt)
{
    // A new appointment is always SCHEDULED. Its note converts to a present optional, so it is
    // never null.
    const Json body = appointmentBody(professionalId, note, customerId, QStringLiteral("SCHEDULED"), serviceId,
                                      startedAt, endedAt);
    return call(Route::newAppointment, withBody(body), confirmed);
}

QCoro::Task<bool> ApiService::updateAppointment(qint64 appointmentId, std::optional<qint64> professionalId,
                                                std::optional<QString> note, std::optional<qint64> customerId,
                                                QString status, std::optional<qint64> serviceId,
                                                QDateTime startedAt, QDateTime endedAt)
{
    const Json body = appointmentBody(professionalId, note, customerId, status, serviceId, startedAt, endedAt);
    // The appointment id fills the path. The body does not carry the id.
    return call(Route::updateAppointment, withBody(body, QString::number(appointmentId)), confirmed);
}

QCoro::Task<QList<AppoitmentModel>> ApiService::getHistoryAppointment(qint64 appointmentId)
{
    // The history list is read from the top of the body, as its route has an empty key path.
    return call(Route::appointmentHistory, forId(appointmentId), listBy(appointementsFromJsonArray));
}

QCoro::Task<QList<Service>> ApiService::getServices()
{
    // The list is parsed whole by servicesFromJsonArray, not element by element.
    return call(Route::services, {}, listBy(servicesFromJsonArray));
}
