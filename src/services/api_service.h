/*
 * Declares the back-office client as static coroutines that cannot be called on an instance; each
 * returns a QCoro::Task that the caller co_awaits to get a decoded record, a list, an id or a
 * success flag. Record types are only forward-declared, which is enough for function declarations.
 * Any caller that passes or reads one of them must include that record's own header, because
 * by-value parameters and returned lists need the complete type where the call is made.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QCoroTask>
#include <optional>

#include "platform/json.h"
#include "services/api_error.h"
#include "services/api_frame.h"

// Records are declared only: callers include the ones they read.
struct AppoitmentModel;
struct Cashier;
struct Categorie;
struct CfeSyncAnswer;
struct Channel;
struct CheckCashier;
struct City;
struct Company;
struct Credit;
struct Customer;
struct CustomerDetails;
struct Entries;
struct FiscalAuthorization;
struct EntriesCashier;
struct Item;
struct Mymaterial;
struct Payment;
struct PositionCashier;
struct Product;
struct Professional;
struct Sale;
struct SalePerProfessional;
// SaleRequest is declared with class while the others use struct; the class-key should stay in
// step with its definition, since some compilers warn when the two differ.
class SaleRequest;
struct Service;
struct Statie;

// The back-office client: one static operation per endpoint. Every operation
// raises ApiError on failure.
class ApiService
{
public:
    // With no constructor there is no object to hold state, so nothing is carried between calls
    // through an instance.
    ApiService() = delete;

    // The four headers of every request, read from the local store now.
    static ApiFrame::Headers authHeader();

    // Authentication and the signed-in user.
    static QCoro::Task<bool> signin(QString email, QString password);
    // The bool results here and below are returned when the call succeeds; a failure does not come
    // back as false from a shown path but as the raised error.
    static QCoro::Task<bool> forgetPassword(QString email);
    static QCoro::Task<bool> changePassword(QString password, QString newPassword);
    static QCoro::Task<bool> postChangeCompany(qint64 companyId);
    static QCoro::Task<QList<Professional>> getProfessionals();
    static QCoro::Task<bool> signout();

    // Catalogue, sales and fiscal.
    static QCoro::Task<QList<Item>> getItens(std::optional<QString> search = std::nullopt);
    static QCoro::Task<QList<Product>> getProducts();
    static QCoro::Task<QList<Product>> getProductBarCode(qint64 barcode);
    static QCoro::Task<QList<Payment>> getPayment();
    static QCoro::Task<QList<Credit>> getCredit();
    // The id of the new sale, also stored under "idXML".
    static QCoro::Task<qint64> postSales(std::optional<qint64> customerId, double total, double subtotal,
                                       double discount, qint64 cashierId, qint64 salesmanId,
                                       Json saleItems, Json salePayments);
    // Overload of the call above, taking the whole request as one value instead of eight separate
    // arguments.
    static QCoro::Task<qint64> postSales(SaleRequest request);
    static QCoro::Task<bool> cancelSale(Sale sale, QString reason);
    // Gives the raw answer; syncCfe is the variant that returns it as a typed record.
    static QCoro::Task<Json> postIssueCfe(Sale sale);
    // postIssueCfe's answer, read.
    static QCoro::Task<CfeSyncAnswer> syncCfe(Sale sale);
    static QCoro::Task<Sale> getSale(qint64 saleId);
    static QCoro::Task<Sale> saleShow(qint64 saleId);
    // Leaving salesmanId unset asks for the day's sales without narrowing them to one salesman.
    static QCoro::Task<QList<Sale>> getSales(QDateTime date, std::optional<qint64> salesmanId = std::nullopt);
    static QCoro::Task<Json> sendDanfe(qint64 saleId);
    // sendDanfe's answer, read.
    static QCoro::Task<FiscalAuthorization> issueNfce(qint64 saleId);
    static QCoro::Task<bool> sendEmailNFE(qint64 saleId, QString email);

    // Registers and finance.
    static QCoro::Task<QList<CheckCashier>> checkCashier();
    static QCoro::Task<bool> postNewCashier(double startAmount);
    static QCoro::Task<bool> postNewStartAmount(qint64 cashierId, double startAmount);
    static QCoro::Task<QList<PositionCashier>> getCashierPosition(qint64 cashierId);
    static QCoro::Task<bool> postCloseCashier(double deposit, double endAmount);
    static QCoro::Task<bool> postReopenCashier();
    static QCoro::Task<QList<Cashier>> getCashiers();
    static QCoro::Task<QList<Sale>> getSaleByCashier(qint64 cashierId);
    static QCoro::Task<QList<EntriesCashier>> getEntries(qint64 cashierId);
    static QCoro::Task<QList<Categorie>> getCategories();
    // Without a category the body carries "category_id": null.
    static QCoro::Task<bool> postEntries(std::optional<qint64> categoryId, QString description, double amount,
                                         QString operation);
    static QCoro::Task<QList<Entries>> getEntriesIndex(QDateTime date);
    static QCoro::Task<bool> cancelEntry(qint64 entryId);

    // Customers, stock, reports and appointments.
    struct CustomerValues {
        QString name;
        QString federalTaxId;
        QString phone;
        QString email;
        qint64 cityId = 0;
        qint64 stateId = 0;
        QString address;
        QString zip;
        QString neighborhood;
        qint64 addressNumber = 0;
        QString complement;
        qint64 channelId = 0;
        QString birthdate;
        QString contributorType;
    };
    static QCoro::Task<QList<Customer>> getCustomers(QString search);
    static QCoro::Task<CustomerDetails> getCustomerById(qint64 customerId);
    static QCoro::Task<bool> postCustumers(CustomerValues values);
    static QCoro::Task<bool> updateCustomers(qint64 customerId, CustomerValues values);
    static QCoro::Task<QList<Statie>> getState();
    static QCoro::Task<QList<City>> getCity(qint64 stateId);
    static QCoro::Task<QList<Channel>> getChannels();
    static QCoro::Task<QList<Mymaterial>> getMymaterials();
    static QCoro::Task<bool> postMaterials(QString name, qint64 initialQuantity, qint64 minimumQuantity);
    static QCoro::Task<bool> postAdjusts(qint64 itemId, QString reason, QString operation, qint64 quantity);
    // Takes the end date before the start date; swapping the arguments at a call site compiles
    // without complaint.
    static QCoro::Task<QList<SalePerProfessional>> getSalesPerProfessional(QDateTime endDate, QDateTime startDate);
    static QCoro::Task<QList<AppoitmentModel>> getAppointments();
    // Any of the optional ids can be left unset, but both times must always be given.
    static QCoro::Task<bool> postAppointment(std::optional<qint64> professionalId, QString note,
                                             std::optional<qint64> customerId, std::optional<qint64> serviceId,
                                             QDateTime startedAt, QDateTime endedAt);
    // Unlike postAppointment, the note is optional here and a status is required.
    static QCoro::Task<bool> updateAppointment(qint64 appointmentId, std::optional<qint64> professionalId,
                                               std::optional<QString> note, std::optional<qint64> customerId,
                                               QString status, std::optional<qint64> serviceId,
                                               QDateTime startedAt, QDateTime endedAt);
    static QCoro::Task<QList<AppoitmentModel>> getHistoryAppointment(qint64 appointmentId);
    static QCoro::Task<QList<Service>> getServices();
};
