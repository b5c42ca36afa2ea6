/*
 * Serves the point-of-sale routes over the in-memory back-office state: recording, cancelling,
 * listing and showing sales, syncing a CF-e, issuing an NFC-e and checking an NFC-e e-mail
 * request. recordSale validates the body and turns each incoming line and payment into a stored
 * record through saleItem and salePayment. Every rejection happens before stock, register entries
 * or the sales list are touched; only then are stock and entries updated and the sale stored. Each
 * handler that takes a sale id reaches the sale through companySale, so a request only sees its
 * own company's sales. The fiscal routes split on isSatUnit: SP units sync a CF-e, other units
 * issue an NFC-e.
 */
#include "sales_routes.h"

#include "back_office_format.h"
#include "back_office_router.h"
#include "back_office_state.h"
#include "nfce_document.h"

#include "platform/line_cents.h"

#include <QRegularExpression>

// File-local, and apart from the other routes when the files are compiled as one.
namespace {
namespace sales {

using F = BackOfficeFormat;

// Returns JSON null when the id is not an integer or matches no customer; otherwise it returns a
// three-field copy, with 0 or "" for missing fields, so the sale keeps a snapshot rather than a
// reference.
BackOfficeJson customerSummary(BackOfficeState &state, const BackOfficeJson &customerId)
{
    if (!customerId.is_number_integer())
        return nullptr;
    const BackOfficeJson *c = state.find("customers", customerId.get<qint64>());
    if (!c)
        return nullptr;
    return {{"id", c->value("id", qint64(0))},
            {"short_name", c->value("short_name", "")},
            {"federal_tax_id", c->value("federal_tax_id", "")}};
}

// A line as stored: the record's keys plus the tax codes an NFC-e needs.
std::optional<BackOfficeJson> saleItem(BackOfficeState &state, const BackOfficeJson &in, qint64 id)
{
    // Quantity must be present and positive, and item_id must be an integer. Price only has to be
    // present, so a zero price passes.
    const auto qty = F::number(in.value("qty", BackOfficeJson()));
    const auto price = F::number(in.value("price", BackOfficeJson()));
    const auto itemId = F::integer(in, "item_id");
    if (!qty || *qty <= 0 || !price || !itemId)
        return std::nullopt;
    const double discount = F::number(in.value("discount", BackOfficeJson())).value_or(0);
    // Gross is integer cents; when LineCents gives no value, the whole line is rejected.
    const std::optional<std::int64_t> gross = LineCents::gross(*qty, *price);
    if (!gross)
        return std::nullopt;
    // A subtotal sent by the client wins. Otherwise it is gross minus discount: if gross is 700
    // cents and discount is 0.50, the subtotal is 7.00 - 0.50 = 6.50.
    const double subtotal =
        F::number(in.value("subtotal", BackOfficeJson())).value_or(double(*gross) / 100.0 - discount);
    const QString type = F::string(in, "item_type");
    BackOfficeJson name = "";
    BackOfficeJson unit = "UN";
    BackOfficeJson ncm = "";
    BackOfficeJson cfop = "";
    // Only the exact type "Product" looks in products, and a missing product rejects the line. Any
    // other type, including none, tries services and then combos with the same id, so the first
    // match decides the name. Services and combos keep empty ncm and cfop, and combos keep unit
    // "UN".
    if (type == u"Product") {
        const BackOfficeJson *product = state.find("products", *itemId);
        if (!product)
            return std::nullopt;
        name = product->value("name", "");
        unit = product->value("unit_id", "UN");
        ncm = product->value("ncm_id", "");
        cfop = product->value("cfop", "");
    } else if (const BackOfficeJson *service = state.find("services", *itemId)) {
        name = service->value("name", "");
        unit = service->value("measurement_id", "UN");
    } else if (const BackOfficeJson *combo = state.find("combos", *itemId)) {
        name = combo->value("name", "");
    } else {
        return std::nullopt;
    }
    // parent_id is optional and is stored as JSON null when absent.
    const auto parent = F::integer(in, "parent_id");
    // Quantity keeps three decimals, while money fields use F::decimal's default precision.
    // used_points and discount_reason are always fixed values here.
    return BackOfficeJson{{"id", id},
                          {"qty", F::decimal(*qty, 3)},
                          {"item_type", F::text(type)},
                          {"item_name", name},
                          {"item_id", *itemId},
                          {"price", F::decimal(*price)},
                          {"subtotal", F::decimal(subtotal)},
                          {"discount", F::decimal(discount)},
                          {"used_points", 0},
                          {"discount_reason", nullptr},
                          {"measurement_id", unit},
                          {"parent_id", parent ? BackOfficeJson(*parent) : BackOfficeJson()},
                          {"ncm", ncm},
                          {"cfop", cfop}};
}

// The payment method must exist and the amount must be positive. Parcels default to 1, and the
// SEFAZ code defaults to "99" when the method has none.
std::optional<BackOfficeJson> salePayment(BackOfficeState &state, const BackOfficeJson &in, qint64 id)
{
    const auto methodId = F::integer(in, "payment_method_id");
    const auto amount = F::number(in.value("amount", BackOfficeJson()));
    const BackOfficeJson *method = methodId ? state.find("payment_methods", *methodId) : nullptr;
    if (!method || !amount || *amount <= 0)
        return std::nullopt;
    const auto parcels = F::integer(in, "parcels");
    return BackOfficeJson{{"id", id},
                          {"parcels", parcels.value_or(1)},
                          {"amount", F::decimal(*amount)},
                          {"payment_method_id", *methodId},
                          {"payment_method_name", method->value("name", "")},
                          {"nsu", ""},
                          {"payment_method_sefaz_id", method->value("sefaz_id", "99")}};
}

// Only Product lines change stock; service and combo lines are skipped. The subtraction has no
// lower bound. For example, available 5 and qty 1.5 store 3.5 with three decimals. The item_id
// read assumes lines built by saleItem, which always carry an integer id.
void takeFromStock(BackOfficeState &state, const BackOfficeJson &saleItems)
{
    for (const BackOfficeJson &item : saleItems) {
        BackOfficeJson *product = item["item_type"] == "Product" ? state.find("products", item["item_id"].get<qint64>())
                                                                 : nullptr;
        if (!product)
            continue;
        const double available = F::number(product->value("available", BackOfficeJson())).value_or(0);
        (*product)["available"] = F::decimal(available - F::number(item["qty"]).value_or(0), 3);
    }
}

// Each payment of a sale is also an entry of its register; the cash entry is
// what stayed in the drawer, net of the change given back.
void addSaleEntries(BackOfficeState &state, const BackOfficeJson &sale, qint64 companyId)
{
    // Change is consumed by cash payments (SEFAZ code "01") in payment order. With change 3 and a
    // cash payment of 10, the entry is 7 and the change drops to 0. A later cash payment then
    // keeps its full amount.
    double change = F::number(sale["change"]).value_or(0);
    for (const BackOfficeJson &payment : sale["sale_payments"]) {
        const qint64 methodId = payment.value("payment_method_id", qint64(0));
        const BackOfficeJson *method = state.find("payment_methods", methodId);
        double amount = F::number(payment["amount"]).value_or(0);
        if (method && method->value("sefaz_id", "") == "01") {
            const double given = std::min(change, amount);
            amount -= given;
            change -= given;
        }
        // One credit entry is written per payment. Its due_date is the first ten characters of
        // created_at, and the entry is marked PAID at once.
        state.list("entries").push_back({{"id", state.nextId("entries")},
                                         {"company_id", companyId},
                                         {"cashier_id", sale["cashier"]["id"]},
                                         {"sale_id", sale["id"]},
                                         {"category_id", nullptr},
                                         {"payment_method_id", methodId},
                                         {"amount", F::decimal(amount)},
                                         {"description", "Venda " + std::to_string(sale["id"].get<qint64>())},
                                         {"operation", "C"},
                                         {"status", "PAID"},
                                         {"created_by_id", sale["created_by_id"]},
                                         {"created_at", sale["created_at"]},
                                         {"updated_at", sale["created_at"]},
                                         {"due_date", sale["created_at"].get<std::string>().substr(0, 10)},
                                         {"deleted_at", nullptr}});
    }
}

BackOfficeResponse recordSale(BackOfficeState &state, const BackOfficeRequest &request)
{
    const BackOfficeJson &body = request.body;
    // The company's open cashier must exist and must match the body's cashier_id; a missing or
    // mismatched id gives the same 422.
    BackOfficeJson *cashier = state.openCashier(request.companyId);
    const auto cashierId = F::integer(body, "cashier_id");
    if (!cashier || !cashierId || cashier->value("id", qint64(0)) != *cashierId)
        return BackOfficeResponse::messages(422, QStringLiteral("O caixa informado não está aberto"));
    const BackOfficeJson items = body.value("sale_items", BackOfficeJson());
    const BackOfficeJson payments = body.value("sale_payments", BackOfficeJson());
    // Both arrays must be present and non-empty.
    if (!items.is_array() || items.empty() || !payments.is_array() || payments.empty())
        return BackOfficeResponse::messages(422, QStringLiteral("A venda precisa de itens e pagamentos"));
    // The total is required as sent and is not recomputed from the lines.
    const auto total = F::number(body.value("total", BackOfficeJson()));
    if (!total)
        return BackOfficeResponse::messages(422, QStringLiteral("Total inválido"));

    // Building stops at the first invalid line, so nothing is stored for a partly valid sale.
    BackOfficeJson saleItems = BackOfficeJson::array();
    for (const BackOfficeJson &in : items) {
        const auto item = saleItem(state, in, state.nextId("sale_items"));
        if (!item)
            return BackOfficeResponse::messages(422, QStringLiteral("Item da venda inválido"));
        saleItems.push_back(*item);
    }
    BackOfficeJson salePayments = BackOfficeJson::array();
    double paid = 0;
    for (const BackOfficeJson &in : payments) {
        const auto payment = salePayment(state, in, state.nextId("sale_payments"));
        if (!payment)
            return BackOfficeResponse::messages(422, QStringLiteral("Pagamento inválido"));
        // Sums the stored, formatted amounts rather than the raw input.
        paid += F::number((*payment)["amount"]).value_or(0);
        salePayments.push_back(*payment);
    }
    // A half-cent tolerance applies. With total 10.00, paid 9.996 passes, but 9.99 fails because
    // 9.995 < 10. Overpayment is allowed and becomes change.
    if (paid + 0.005 < *total)
        return BackOfficeResponse::messages(422, QStringLiteral("Os pagamentos não cobrem o total"));

    // Without a known salesman the operator who records the sale is its seller.
    const auto salesmanId = F::integer(body, "salesman_id");
    const BackOfficeJson *salesman = salesmanId ? state.user(*salesmanId) : nullptr;
    // If neither id resolves to a user, the sale's salesman is JSON null.
    if (!salesman)
        salesman = state.user(request.userId);
    const qint64 id = state.nextId("sales");
    // The fiscal fields start as null and are filled later by syncCfe or issueNfce. Change is
    // never negative: total 47.50 with 50 paid gives 2.50.
    BackOfficeJson sale = {
        {"id", id},
        {"company_id", request.companyId},
        {"created_by_id", request.userId},
        {"created_at", F::dateTime(state.now())},
        {"emission_at", nullptr},
        {"status", "DONE"},
        {"total", F::decimal(*total)},
        {"subtotal", F::decimal(F::number(body.value("subtotal", BackOfficeJson())).value_or(*total))},
        {"discount", F::decimal(F::number(body.value("discount", BackOfficeJson())).value_or(0))},
        {"change", F::decimal(std::max(0.0, paid - *total))},
        {"customer", customerSummary(state, body.value("customer_id", BackOfficeJson()))},
        {"cashier", {{"id", *cashierId}}},
        {"salesman", salesman ? BackOfficeJson{{"id", (*salesman)["id"]}, {"name", salesman->value("name", "")}}
                              : BackOfficeJson()},
        {"canceled_by", nullptr},
        {"canceled_at", nullptr},
        {"reason_for_cancel", nullptr},
        {"cancel_xml", nullptr},
        {"access_key", nullptr},
        {"authorization_xml", nullptr},
        {"invoice_number", nullptr},
        {"invoice_serie", nullptr},
        {"sale_items", saleItems},
        {"sale_payments", salePayments}};
    // The sale object must be complete first, because addSaleEntries reads its id, cashier, change
    // and created_at.
    takeFromStock(state, saleItems);
    addSaleEntries(state, sale, request.companyId);
    state.list("sales").push_back(sale);
    return BackOfficeResponse::content(sale, 201);
}

// A sale of another company is treated as absent, so callers answer not found.
BackOfficeJson *companySale(BackOfficeState &state, const BackOfficeRequest &request, qint64 id)
{
    BackOfficeJson *sale = state.find("sales", id);
    if (!sale || sale->value("company_id", qint64(0)) != request.companyId)
        return nullptr;
    return sale;
}

// A unit counts as SAT when its company record's state field equals "SP". An unknown company is
// not a SAT unit.
bool isSatUnit(BackOfficeState &state, qint64 companyId)
{
    const BackOfficeJson *company = state.company(companyId);
    return company && company->value("state", BackOfficeJson()) == "SP";
}

// Cancelling keeps the sale and only changes its status and cancel fields. The sale id comes from
// the path, and the reason comes from the query string.
BackOfficeResponse cancelSale(BackOfficeState &state, const BackOfficeRequest &request)
{
    BackOfficeJson *sale = companySale(state, request, request.ids.value(0));
    if (!sale)
        return BackOfficeResponse::notFound();
    // A second cancel is rejected, so the cancel time and user are set once.
    if (sale->value("status", "") == "CANCELED")
        return BackOfficeResponse::messages(422, QStringLiteral("A venda já está cancelada"));
    const BackOfficeJson *user = state.user(request.userId);
    (*sale)["status"] = "CANCELED";
    (*sale)["canceled_at"] = F::dateTime(state.now());
    (*sale)["canceled_by"] = {{"id", request.userId}, {"name", user ? user->value("name", "") : ""}};
    (*sale)["reason_for_cancel"] = F::text(request.queryValue("reason_for_cancel"));
    // Entries of the sale are soft-deleted with the same timestamp as the cancel rather than
    // removed from the list.
    for (BackOfficeJson &entry : state.list("entries")) {
        if (entry.value("sale_id", BackOfficeJson()) == (*sale)["id"])
            entry["deleted_at"] = (*sale)["canceled_at"];
    }
    return BackOfficeResponse::content(true);
}

// The sale id comes from the body, not the path.
BackOfficeResponse syncCfe(BackOfficeState &state, const BackOfficeRequest &request)
{
    const auto id = F::integer(request.body, "sale_id");
    BackOfficeJson *sale = id ? companySale(state, request, *id) : nullptr;
    if (!sale)
        return BackOfficeResponse::notFound();
    // Only a SAT unit (SP) issues CF-e on its device.
    if (!isSatUnit(state, request.companyId))
        return BackOfficeResponse::messages(422, QStringLiteral("A unidade não emite CF-e"));
    // Only keys present in the body are copied, so fields not sent keep their earlier values. The
    // status becomes ISSUED either way.
    for (const char *key : {"access_key", "authorization_xml", "invoice_number", "invoice_serie", "emission_at"}) {
        if (request.body.contains(key))
            (*sale)[key] = request.body[key];
    }
    (*sale)["status"] = "ISSUED";
    return BackOfficeResponse::content({{"result", "success"}, {"sale_id", *id}});
}

BackOfficeResponse showSale(BackOfficeState &state, const BackOfficeRequest &request)
{
    BackOfficeJson *sale = companySale(state, request, request.ids.value(0));
    return sale ? BackOfficeResponse::content(*sale) : BackOfficeResponse::notFound();
}

// Dates are inclusive local days compared with each sale's created_at. A missing or unparseable
// date leaves that side of the range open.
BackOfficeResponse listSales(BackOfficeState &state, const BackOfficeRequest &request)
{
    const QDate start = F::queryDay(request.queryValue("start_date"));
    const QDate end = F::queryDay(request.queryValue("end_date"));
    const QString salesman = request.queryValue("salesman_id").trimmed();
    BackOfficeJson sales = BackOfficeJson::array();
    const BackOfficeJson &all = state.list("sales");
    // In the order they were recorded: the sales list shows the last one first.
    for (const BackOfficeJson &sale : all) {
        if (sale.value("company_id", qint64(0)) != request.companyId)
            continue;
        const QDate day = F::localDay(sale["created_at"]);
        if ((start.isValid() && day < start) || (end.isValid() && day > end))
            continue;
        // The salesman filter compares text, and sales without a salesman object are dropped
        // whenever a filter is given.
        if (!salesman.isEmpty()
            && !(sale["salesman"].is_object() && F::qtext(sale["salesman"]["id"]) == salesman))
            continue;
        sales.push_back(sale);
    }
    return BackOfficeResponse::content({{"sales", sales}});
}

// True as soon as any line is a Product; services or combos alone do not count.
bool hasProducts(const BackOfficeJson &sale)
{
    for (const BackOfficeJson &item : sale["sale_items"]) {
        if (item.value("item_type", "") == "Product")
            return true;
    }
    return false;
}

// Checks run in order: sale, not canceled, has products, company known, not SAT.
BackOfficeResponse issueNfce(BackOfficeState &state, const BackOfficeRequest &request)
{
    const auto id = F::integer(request.body, "sale_id");
    BackOfficeJson *sale = id ? companySale(state, request, *id) : nullptr;
    if (!sale)
        return BackOfficeResponse::message(404, QStringLiteral("Venda não encontrada"));
    if (sale->value("status", "") == "CANCELED")
        return BackOfficeResponse::message(422, QStringLiteral("A venda está cancelada"));
    if (!hasProducts(*sale))
        return BackOfficeResponse::message(422, QStringLiteral("A venda não tem produtos"));
    const BackOfficeJson *company = state.company(request.companyId);
    if (!company)
        return BackOfficeResponse::message(422, QStringLiteral("Unidade não encontrada"));
    if (isSatUnit(state, request.companyId))
        return BackOfficeResponse::message(422, QStringLiteral("A unidade emite CF-e pelo SAT"));
    // Issuing happens once. When authorization_xml is already a string, the stored document is
    // returned and no invoice number is drawn.
    if (!(*sale)["authorization_xml"].is_string()) {
        const NfceDocument::Issue issue = NfceDocument::issue(*company, *sale, state.nextInvoiceNumber(request.companyId));
        (*sale)["authorization_xml"] = F::text(issue.xml);
        (*sale)["access_key"] = F::text(issue.accessKey);
        (*sale)["invoice_number"] = issue.number;
        (*sale)["invoice_serie"] = issue.series;
        (*sale)["emission_at"] = F::dateTime(issue.emission);
        (*sale)["status"] = "ISSUED";
    }
    // Both the new and the repeated path answer with the same five fields.
    BackOfficeJson content = BackOfficeJson::object();
    for (const char *key : {"authorization_xml", "invoice_number", "invoice_serie", "emission_at", "access_key"})
        content[key] = (*sale)[key];
    return BackOfficeResponse::content(content, 201);
}

BackOfficeResponse emailNfce(BackOfficeState &state, const BackOfficeRequest &request)
{
    bool ok = false;
    // The sale id is read from the query string; a non-numeric value gives 404.
    const qint64 id = request.queryValue("sale_id").toLongLong(&ok);
    BackOfficeJson *sale = ok ? companySale(state, request, id) : nullptr;
    if (!sale)
        return BackOfficeResponse::message(404, QStringLiteral("Venda não encontrada"));
    // The pattern needs one "@", no whitespace and a dot after the "@".
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!email.match(request.queryValue("email").trimmed()).hasMatch())
        return BackOfficeResponse::message(422, QStringLiteral("E-mail inválido"));
    // Only validates the sale, the address and the document, then answers true.
    if (!(*sale)["authorization_xml"].is_string())
        return BackOfficeResponse::message(422, QStringLiteral("A venda ainda não tem documento fiscal"));
    return BackOfficeResponse::content(true);
}

} // namespace sales
} // namespace

// Each handler captures the state by reference, so the state must outlive the router.
void SalesRoutes::install(BackOfficeRouter &router, BackOfficeState &state)
{
    using namespace sales;
    router.add("POST", "/private/v1/pos", [&state](const auto &r) { return recordSale(state, r); });
    router.add("PUT", "/private/v1/pos/cfe_issue", [&state](const auto &r) { return syncCfe(state, r); });
    router.add("DELETE", "/private/v1/pos/{id}", [&state](const auto &r) { return cancelSale(state, r); });
    router.add("GET", "/private/v1/sales/list", [&state](const auto &r) { return listSales(state, r); });
    router.add("GET", "/private/v1/sales/{id}", [&state](const auto &r) { return showSale(state, r); });
    router.add("POST", "/private/v1/nfces", [&state](const auto &r) { return issueNfce(state, r); });
    router.add("GET", "/private/v1/nfces/print", [&state](const auto &r) { return emailNfce(state, r); });
}
