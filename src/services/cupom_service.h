#pragma once

#include <QList>
#include <QString>

#include <QCoroTask>

#include "app/models/company.h"
#include "app/models/sale.h"
#include "platform/json.h"

// The XML of the receipt without fiscal value (root "Cupom"): the sale laid out
// like the CF-e sale data, with every line of the sale and the names of the
// payment methods. The emitter follows the stored company's environment.
class cupomService
{
public:
    // Reads the stored company ("company"); fails with std::runtime_error when
    // none is stored.
    static QCoro::Task<QString> saleXml(Sale sale);
    // The det nodes, one per line of every item type, numbered from 1.
    static QCoro::Task<Json> items(Sale sale);
    // The pgto node.
    static Json payments(const QList<SalePayment> &payments);

    static QString buildSaleXml(const Sale &sale, const Company &company);
    static Json buildItems(const Sale &sale);
};
