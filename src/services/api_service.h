#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QCoroTask>
#include <optional>

#include "app/models/company.h"
#include "app/models/itens.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "platform/json.h"
#include "services/api_error.h"
#include "services/api_frame.h"

// The back-office client: one static operation per endpoint. Every operation
// raises ApiError on failure.
class ApiService
{
public:
    ApiService() = delete;

    // The four headers of every request, read from the local store now.
    static ApiFrame::Headers authHeader();

    // Authentication and the signed-in user.
    static QCoro::Task<bool> signin(QString email, QString password);
    static QCoro::Task<bool> forgetPassword(QString email);
    static QCoro::Task<bool> changePassword(QString password, QString newPassword);
    static QCoro::Task<bool> postChangeCompany(qint64 companyId);
    static QCoro::Task<QList<Professional>> getProfessionals();
    static QCoro::Task<bool> signout();

    // Catalogue, sales and fiscal.
    static QCoro::Task<QList<Item>> getItens(std::optional<QString> search = std::nullopt);
    static QCoro::Task<QList<Product>> getProducts();
    static QCoro::Task<QList<Product>> getProductBarCode(qint64 barcode);
    static QCoro::Task<bool> postSales(std::optional<qint64> customerId, double total, double subtotal,
                                       double discount, qint64 cashierId, qint64 salesmanId,
                                       Json saleItems, Json salePayments);
    static QCoro::Task<bool> cancelSale(Sale sale, QString reason);
    static QCoro::Task<Json> postIssueCfe(Sale sale);
    static QCoro::Task<Sale> getSale(qint64 saleId);
    static QCoro::Task<Sale> saleShow(qint64 saleId);
    static QCoro::Task<QList<Sale>> getSales(QDateTime date, std::optional<qint64> salesmanId = std::nullopt);
    static QCoro::Task<Json> sendDanfe(qint64 saleId);
    static QCoro::Task<bool> sendEmailNFE(qint64 saleId, QString email);
};
