/*
 * Serves the sales-per-professional report. It groups the company's sales that were not cancelled
 * in the requested date range by salesman, then sums the line subtotals as products or services
 * and the payment amounts per method. Rows keep the order in which each salesman is first met in
 * the sales list. Every row's payment array follows the current payment-methods list, and methods
 * without payments in that row show 0.
 */
#include "report_routes.h"

#include "back_office_format.h"
#include "back_office_router.h"
#include "back_office_state.h"

// File-local, and apart from the other routes when the files are compiled as one.
namespace {
namespace reports {

using F = BackOfficeFormat;

// One row per salesman of the range's sales. "payments" holds the row's total
// first, then one amount per payment method in the order of the methods list.
BackOfficeResponse salesPerProfessional(BackOfficeState &state, const BackOfficeRequest &request)
{
    // A missing or unreadable date leaves that end of the range open, so with neither date every
    // sale of the company is counted.
    const QDate start = F::queryDay(request.queryValue("start_date"));
    const QDate end = F::queryDay(request.queryValue("end_date"));
    struct Row
    {
        QString name;
        qint64 count = 0;
        double services = 0;
        double products = 0;
        QHash<qint64, double> perMethod;
    };
    QList<qint64> order;
    QHash<qint64, Row> rows;
    for (const BackOfficeJson &sale : state.list("sales")) {
        if (sale.value("company_id", qint64(0)) != request.companyId || sale.value("status", "") == "CANCELED")
            continue;
        const QDate day = F::localDay(sale["created_at"]);
        if ((start.isValid() && day < start) || (end.isValid() && day > end))
            continue;
        // Sales without a salesman object share the row with id 0, named "Sem profissional".
        const qint64 salesman = sale["salesman"].is_object() ? sale["salesman"].value("id", qint64(0)) : 0;
        if (!rows.contains(salesman)) {
            order.append(salesman);
            rows[salesman].name = sale["salesman"].is_object() ? F::string(sale["salesman"], "name")
                                                               : QStringLiteral("Sem profissional");
        }
        Row &row = rows[salesman];
        ++row.count;
        // Lines typed "Product" go to products and every other type goes to services. A subtotal
        // that is not numeric counts as zero.
        for (const BackOfficeJson &item : sale["sale_items"]) {
            const double value = F::number(item["subtotal"]).value_or(0);
            (item["item_type"] == "Product" ? row.products : row.services) += value;
        }
        for (const BackOfficeJson &payment : sale["sale_payments"])
            row.perMethod[payment["payment_method_id"].get<qint64>()] += F::number(payment["amount"]).value_or(0);
        // Change goes back in cash.
        for (const BackOfficeJson &method : state.list("payment_methods")) {
            // The sale's change is subtracted from every method whose sefaz_id is "01". With a
            // cash payment of 100 and change of 20, the cash column gets 80.
            if (method.value("sefaz_id", "") == "01")
                row.perMethod[method["id"].get<qint64>()] -= F::number(sale["change"]).value_or(0);
        }
    }
    BackOfficeJson professionals = BackOfficeJson::array();
    for (const qint64 id : order) {
        const Row &row = rows[id];
        // The first element is products plus services from the line subtotals, not the payments'
        // sum. A sale with 50 in products, 30 in services and 100 paid in cash with 20 change
        // gives 80 here and 80 in the cash column.
        BackOfficeJson payments = BackOfficeJson::array({row.products + row.services});
        for (const BackOfficeJson &method : state.list("payment_methods"))
            payments.push_back(row.perMethod.value(method["id"].get<qint64>()));
        professionals.push_back({{"professional_name", F::text(row.name)},
                                 {"sales_count", row.count},
                                 {"services_total", row.services},
                                 {"products_total", row.products},
                                 {"products_services_total", row.products + row.services},
                                 {"payments", payments}});
    }
    return BackOfficeResponse::top("professionals", professionals);
}

} // namespace reports
} // namespace

void ReportRoutes::install(BackOfficeRouter &router, BackOfficeState &state)
{
    using namespace reports;
    // The lambda captures state by reference, so the state must outlive the router's use of this
    // route.
    router.add("GET", "/reports/sales_per_professional",
               [&state](const auto &r) { return salesPerProfessional(state, r); });
}
