/*
 * Serves the cash registers of the signed-in unit and the money entries recorded against them. A
 * register opens with a starting amount and collects sales and entries while it is the unit's open
 * one. It closes with a counted amount and a deposit. position derives the expected cash from the
 * sales' payments and the live non-sale entries. Lookups are scoped to request.companyId, so
 * another unit's registers and entries answer as not found.
 */
#include "cashier_routes.h"

#include "back_office_format.h"
#include "back_office_router.h"
#include "back_office_state.h"

#include <cmath>

// File-local, and apart from the other routes when the files are compiled as one.
namespace {
namespace cashiers {

using F = BackOfficeFormat;

// A missing user still yields its id, with an empty name.
BackOfficeJson userRef(BackOfficeState &state, qint64 id)
{
    const BackOfficeJson *user = state.user(id);
    return {{"id", id}, {"name", user ? user->value("name", "") : ""}};
}

// A register of another unit is treated like an absent one, so callers answer 404.
BackOfficeJson *companyCashier(BackOfficeState &state, const BackOfficeRequest &request, qint64 id)
{
    BackOfficeJson *cashier = state.find("cashiers", id);
    if (!cashier || cashier->value("company_id", qint64(0)) != request.companyId)
        return nullptr;
    return cashier;
}

// Records are removed by setting "deleted_at"; absent or null means live.
bool isLive(const BackOfficeJson &record)
{
    return record.value("deleted_at", BackOfficeJson()).is_null();
}

// An absent or unreadable amount counts as 0, and decimal texts such as "12.50" are read as
// numbers.
double amountOf(const BackOfficeJson &record, const char *key = "amount")
{
    return F::number(record.value(key, BackOfficeJson())).value_or(0);
}

QList<const BackOfficeJson *> cashierSales(BackOfficeState &state, qint64 cashierId)
{
    QList<const BackOfficeJson *> sales;
    for (const BackOfficeJson &sale : state.list("sales")) {
        // Canceled sales are left out of every total built from this list.
        if (sale["cashier"]["id"] == cashierId && sale.value("status", "") != "CANCELED")
            sales.append(&sale);
    }
    return sales;
}

// Sums "total" over the register's non-canceled sales; an unreadable total counts as 0.
double salesTotal(BackOfficeState &state, qint64 cashierId)
{
    double total = 0;
    for (const BackOfficeJson *sale : cashierSales(state, cashierId))
        total += amountOf(*sale, "total");
    return total;
}

// The register's position: sales per payment method (cash net of change),
// expenses, withdrawals and complements, and the cash expected in the drawer.
BackOfficeJson position(BackOfficeState &state, const BackOfficeJson &cashier)
{
    const qint64 id = cashier["id"].get<qint64>();
    const BackOfficeJson *company = state.company(cashier.value("company_id", qint64(0)));
    // A unit without "pickup_category_id" uses 0, which only matches entries whose category id is
    // 0.
    const qint64 pickupCategory = company ? company->value("pickup_category_id", qint64(0)) : 0;

    QHash<qint64, double> perMethod;
    for (const BackOfficeJson *sale : cashierSales(state, id)) {
        // Payments are summed per method id, and each sale's change is then subtracted from every
        // method with sefaz_id "01". Example: a sale paid with 100.00 in that method and giving
        // 40.00 change adds 60.00 to it.
        for (const BackOfficeJson &payment : (*sale)["sale_payments"])
            perMethod[payment["payment_method_id"].get<qint64>()] += amountOf(payment);
        for (const BackOfficeJson &method : state.list("payment_methods")) {
            if (method.value("sefaz_id", "") == "01")
                perMethod[method["id"].get<qint64>()] -= amountOf(*sale, "change");
        }
    }
    double cash = 0;
    BackOfficeJson payments = BackOfficeJson::array();
    // Every payment method is listed, with "0.00" when the register took nothing through it.
    for (const BackOfficeJson &method : state.list("payment_methods")) {
        const double total = perMethod.value(method["id"].get<qint64>());
        // If several methods carry "01", cash takes the last one in list order.
        if (method.value("sefaz_id", "") == "01")
            cash = total;
        payments.push_back({{"id", method["id"]}, {"name", method["name"]}, {"total", F::decimal(total)}});
    }

    double outgoing = 0, pickup = 0, complement = 0;
    for (const BackOfficeJson &entry : state.list("entries")) {
        // Only this register's live entries not tied to a sale count. Operation "C" is a
        // complement; any other entry is a pickup when its category is the unit's pickup category,
        // otherwise outgoing.
        if (entry.value("cashier_id", BackOfficeJson()) != id || !isLive(entry) || !entry["sale_id"].is_null())
            continue;
        if (entry["operation"] == "C")
            complement += amountOf(entry);
        else if (entry.value("category_id", BackOfficeJson()) == pickupCategory)
            pickup += amountOf(entry);
        else
            outgoing += amountOf(entry);
    }
    // Example: start 100.00, cash 250.00, complements 20.00, outgoing 30.00 and pickups 200.00
    // give an expected 140.00.
    const double start = amountOf(cashier, "start_amount");
    const bool closed = !cashier["closed_at"].is_null();
    // While the register is open its closing figure is the cash expected in
    // the drawer; once closed, the amount it was closed with.
    const BackOfficeJson expected = F::decimal(start + cash + complement - outgoing - pickup);
    // "end_amount" stays the computed figure even after closing, while "deposit" reads "0.00"
    // until the register is closed.
    return {{"id", id},
            {"opened_by", cashier["opened_by"]},
            {"start_amount", cashier["start_amount"]},
            {"outgoing", F::decimal(outgoing)},
            {"pickup", F::decimal(pickup)},
            {"complement", F::decimal(complement)},
            {"total", F::decimal(salesTotal(state, id))},
            {"end_amount", expected},
            {"closing", closed ? cashier["end_amount"] : expected},
            {"deposit", closed ? cashier["deposit"] : BackOfficeJson("0.00")},
            {"note", cashier.value("note", "")},
            {"payments", payments},
            {"created_at", cashier["created_at"]},
            {"updated_at", cashier["updated_at"]},
            {"closed_at", cashier["closed_at"]}};
}

BackOfficeResponse check(BackOfficeState &state, const BackOfficeRequest &request)
{
    // Only the unit's open register counts; 404 tells the client that none is open.
    const BackOfficeJson *cashier = state.openCashier(request.companyId);
    if (!cashier)
        return BackOfficeResponse::messages(404, QStringLiteral("Nenhum caixa aberto"));
    return BackOfficeResponse::content(
        {{"id", (*cashier)["id"]}, {"created_at", (*cashier)["created_at"]}, {"start_amount", (*cashier)["start_amount"]}});
}

std::optional<double> startAmount(const BackOfficeRequest &request)
{
    // Zero is a valid start; negative, non-numeric or absent values are refused.
    const auto amount = F::number(request.body.value("start_amount", BackOfficeJson()));
    if (!amount || *amount < 0)
        return std::nullopt;
    return amount;
}

BackOfficeResponse open(BackOfficeState &state, const BackOfficeRequest &request)
{
    // At most one register per unit may be open. This is checked before the amount, so a second
    // open always reports the existing register.
    if (state.openCashier(request.companyId))
        return BackOfficeResponse::messages(422, QStringLiteral("Já existe um caixa aberto"));
    const auto amount = startAmount(request);
    if (!amount)
        return BackOfficeResponse::messages(422, QStringLiteral("Valor inicial inválido"));
    const std::string now = F::dateTime(state.now());
    // The register gets a fresh id, its amount as two-decimal text and null closing fields; a null
    // "closed_at" is what makes openCashier find it.
    BackOfficeJson cashier = {{"id", state.nextId("cashiers")},
                              {"company_id", request.companyId},
                              {"created_at", now},
                              {"updated_at", now},
                              {"start_amount", F::decimal(*amount)},
                              {"opened_by", userRef(state, request.userId)},
                              {"closed_by", nullptr},
                              {"closed_at", nullptr},
                              {"end_amount", nullptr},
                              {"deposit", nullptr},
                              {"note", ""}};
    state.list("cashiers").push_back(cashier);
    return BackOfficeResponse::content(cashier, 201);
}

BackOfficeResponse changeStart(BackOfficeState &state, const BackOfficeRequest &request)
{
    // With no captured id, value(0) gives 0, which matches no register.
    BackOfficeJson *cashier = companyCashier(state, request, request.ids.value(0));
    if (!cashier)
        return BackOfficeResponse::notFound();
    const auto amount = startAmount(request);
    // Only a register that is still open may change its start amount.
    if (!amount || !(*cashier)["closed_at"].is_null())
        return BackOfficeResponse::messages(422, QStringLiteral("Não foi possível alterar o valor inicial"));
    (*cashier)["start_amount"] = F::decimal(*amount);
    (*cashier)["updated_at"] = F::dateTime(state.now());
    return BackOfficeResponse::content(*cashier);
}

BackOfficeResponse showPosition(BackOfficeState &state, const BackOfficeRequest &request)
{
    const BackOfficeJson *cashier = companyCashier(state, request, request.ids.value(0));
    return cashier ? BackOfficeResponse::content(position(state, *cashier)) : BackOfficeResponse::notFound();
}

BackOfficeResponse close(BackOfficeState &state, const BackOfficeRequest &request)
{
    // Closing acts on the unit's open register, not on an id in the path, and reads its figures
    // from the query string.
    BackOfficeJson *cashier = state.openCashier(request.companyId);
    if (!cashier)
        return BackOfficeResponse::messages(422, QStringLiteral("Nenhum caixa aberto"));
    bool endOk = false;
    bool depositOk = false;
    const double end = request.queryValue("end_amount").toDouble(&endOk);
    const double deposit = request.queryValue("deposit").toDouble(&depositOk);
    // A register may close short: its figure is negative when more left the
    // drawer than was in it.
    if (!endOk || !depositOk || !std::isfinite(end) || !std::isfinite(deposit) || deposit < 0)
        return BackOfficeResponse::messages(422, QStringLiteral("Valores de fechamento inválidos"));
    // The figures are stored as two-decimal text, and setting closed_at makes openCashier skip
    // this register from now on.
    const std::string now = F::dateTime(state.now());
    (*cashier)["end_amount"] = F::decimal(end);
    (*cashier)["deposit"] = F::decimal(deposit);
    (*cashier)["closed_at"] = now;
    (*cashier)["updated_at"] = now;
    (*cashier)["closed_by"] = userRef(state, request.userId);
    return BackOfficeResponse::content(true);
}

BackOfficeResponse reopen(BackOfficeState &state, const BackOfficeRequest &request)
{
    if (state.openCashier(request.companyId))
        return BackOfficeResponse::messages(422, QStringLiteral("Já existe um caixa aberto"));
    // Scanning from the end picks the unit's most recently added register. Since none is open it
    // is closed, and clearing its closing fields makes it the open one again.
    BackOfficeJson &all = state.list("cashiers");
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->value("company_id", qint64(0)) != request.companyId)
            continue;
        (*it)["closed_at"] = nullptr;
        (*it)["closed_by"] = nullptr;
        (*it)["end_amount"] = nullptr;
        (*it)["deposit"] = nullptr;
        (*it)["updated_at"] = F::dateTime(state.now());
        return BackOfficeResponse::content(true);
    }
    return BackOfficeResponse::messages(422, QStringLiteral("Nenhum caixa para reabrir"));
}

BackOfficeResponse history(BackOfficeState &state, const BackOfficeRequest &request)
{
    BackOfficeJson cashiers = BackOfficeJson::array();
    const BackOfficeJson &all = state.list("cashiers");
    // Newest first; a register still open has a null "closed_by_name".
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->value("company_id", qint64(0)) != request.companyId)
            continue;
        const qint64 id = (*it)["id"].get<qint64>();
        cashiers.push_back({{"id", id},
                            {"created_at", (*it)["created_at"]},
                            {"updated_at", (*it)["updated_at"]},
                            {"start_amount", (*it)["start_amount"]},
                            {"total_amount", F::decimal(salesTotal(state, id))},
                            {"end_amount", (*it)["end_amount"]},
                            {"opened_by_name", (*it)["opened_by"]["name"]},
                            {"closed_by_name", (*it)["closed_by"].is_object() ? (*it)["closed_by"]["name"]
                                                                               : BackOfficeJson()}});
    }
    return BackOfficeResponse::content({{"cashier", cashiers}});
}

BackOfficeResponse sales(BackOfficeState &state, const BackOfficeRequest &request)
{
    const BackOfficeJson *cashier = companyCashier(state, request, request.ids.value(0));
    if (!cashier)
        return BackOfficeResponse::notFound();
    BackOfficeJson out = BackOfficeJson::array();
    for (const BackOfficeJson &sale : state.list("sales")) {
        // Unlike the totals, this list includes canceled sales.
        if (sale["cashier"]["id"] == (*cashier)["id"])
            out.push_back(sale);
    }
    return BackOfficeResponse::content(out);
}

BackOfficeJson reference(BackOfficeState &state, const char *list, const BackOfficeJson &id)
{
    // A non-integer id or a missing record gives null instead of an object.
    const BackOfficeJson *record = id.is_number_integer() ? state.find(list, id.get<qint64>()) : nullptr;
    if (!record)
        return nullptr;
    return {{"id", (*record)["id"]}, {"name", (*record)["name"]}};
}

BackOfficeResponse cashierEntries(BackOfficeState &state, const BackOfficeRequest &request)
{
    const BackOfficeJson *cashier = companyCashier(state, request, request.ids.value(0));
    if (!cashier)
        return BackOfficeResponse::notFound();
    BackOfficeJson out = BackOfficeJson::array();
    for (const BackOfficeJson &entry : state.list("entries")) {
        // Sale entries are listed too. "is_sale" and "can_delete" are the texts "true"/"false",
        // not JSON booleans. A non-numeric "created_by_id" throws, and the router answers that
        // with 422.
        if (entry.value("cashier_id", BackOfficeJson()) != (*cashier)["id"] || !isLive(entry))
            continue;
        const bool isSale = !entry["sale_id"].is_null();
        out.push_back({{"id", entry["id"]},
                       {"sale_id", entry["sale_id"]},
                       {"amount", entry["amount"]},
                       {"category", reference(state, "categories", entry["category_id"])},
                       {"payment_method", reference(state, "payment_methods", entry["payment_method_id"])},
                       {"created_by", userRef(state, entry["created_by_id"].get<qint64>())},
                       {"description", entry["description"]},
                       {"operation", entry["operation"]},
                       {"is_sale", isSale ? "true" : "false"},
                       {"can_delete", isSale ? "false" : "true"},
                       {"created_at", entry["created_at"]}});
    }
    return BackOfficeResponse::content(out);
}

BackOfficeResponse categories(BackOfficeState &state, const BackOfficeRequest &)
{
    // Categories are not filtered by unit.
    return BackOfficeResponse::content({{"categories", state.list("categories")}});
}

BackOfficeResponse createEntry(BackOfficeState &state, const BackOfficeRequest &request)
{
    const auto amount = F::number(request.body.value("amount", BackOfficeJson()));
    if (!amount || *amount <= 0)
        return BackOfficeResponse::messages(422, QStringLiteral("Valor inválido"));
    // Any operation other than "C" is stored as "D".
    const QString operation = F::string(request.body, "operation") == u"C" ? QStringLiteral("C") : QStringLiteral("D");
    const auto categoryId = F::integer(request.body, "category_id");
    if (!categoryId)
        return BackOfficeResponse::messages(422, QStringLiteral("Categoria obrigatória"));
    // An entry may be recorded with no register open; its cashier_id is then null, and no
    // register's position includes it.
    const BackOfficeJson *cashier = state.openCashier(request.companyId);
    const std::string now = F::dateTime(state.now());
    // A category id that names no record is stored as null rather than refused. "payed" must be
    // the text "TRUE" for PAID, so a JSON true, read as "true", stays PENDING. The due date is the
    // first ten characters of the local timestamp, its yyyy-MM-dd day.
    BackOfficeJson entry = {
        {"id", state.nextId("entries")},
        {"company_id", request.companyId},
        {"cashier_id", cashier ? (*cashier)["id"] : BackOfficeJson()},
        {"sale_id", nullptr},
        {"category_id", categoryId && state.find("categories", *categoryId) ? BackOfficeJson(*categoryId) : BackOfficeJson()},
        {"payment_method_id", nullptr},
        {"amount", F::decimal(*amount)},
        {"description", F::text(F::string(request.body, "description"))},
        {"operation", F::text(operation)},
        {"status", F::string(request.body, "payed") == u"TRUE" ? "PAID" : "PENDING"},
        {"created_by_id", request.userId},
        {"created_at", now},
        {"updated_at", now},
        {"due_date", now.substr(0, 10)},
        {"deleted_at", nullptr}};
    state.list("entries").push_back(entry);
    return BackOfficeResponse::content(entry, 201);
}

BackOfficeResponse listEntries(BackOfficeState &state, const BackOfficeRequest &request)
{
    // A missing or invalid bound leaves that side open; both bounds are inclusive and compared
    // with the entry's local day.
    const QDate start = F::queryDay(request.queryValue("start_date"));
    const QDate end = F::queryDay(request.queryValue("end_date"));
    BackOfficeJson out = BackOfficeJson::array();
    for (const BackOfficeJson &entry : state.list("entries")) {
        if (entry.value("company_id", qint64(0)) != request.companyId || !isLive(entry))
            continue;
        const QDate day = F::localDay(entry["created_at"]);
        if ((start.isValid() && day < start) || (end.isValid() && day > end))
            continue;
        const BackOfficeJson creator = userRef(state, entry["created_by_id"].get<qint64>());
        const BackOfficeJson method = reference(state, "payment_methods", entry["payment_method_id"]);
        // "relatable_type" is "Sale" only for entries tied to a sale.
        out.push_back({{"id", entry["id"]},
                       {"unit_id", entry["company_id"]},
                       {"category_id", entry["category_id"]},
                       {"created_by_id", entry["created_by_id"]},
                       {"cashier_id", entry["cashier_id"]},
                       {"payment_metod_id", entry["payment_method_id"]},
                       {"relatable_id", entry["sale_id"]},
                       {"amount", entry["amount"]},
                       {"description", entry["description"]},
                       {"status", entry["status"]},
                       {"relatable_type", entry["sale_id"].is_null() ? BackOfficeJson() : BackOfficeJson("Sale")},
                       {"operation", entry["operation"]},
                       {"payment_method", method},
                       {"created_by_name", creator["name"]},
                       {"created_by", creator},
                       {"created_at", entry["created_at"]},
                       {"updated_at", entry["updated_at"]},
                       {"due_date", entry["due_date"]},
                       {"deleted_at", nullptr}});
    }
    return BackOfficeResponse::content({{"entries", out}});
}

BackOfficeResponse deleteEntry(BackOfficeState &state, const BackOfficeRequest &request)
{
    BackOfficeJson *entry = state.find("entries", request.ids.value(0));
    // Entries of another unit and entries already deleted both answer 404.
    if (!entry || entry->value("company_id", qint64(0)) != request.companyId || !isLive(*entry))
        return BackOfficeResponse::notFound();
    // Entries tied to a sale are refused. Others are only stamped with deleted_at, so they stay in
    // the list while isLive filters them out of listings and positions.
    if (!(*entry)["sale_id"].is_null())
        return BackOfficeResponse::messages(422, QStringLiteral("Lançamentos de venda não podem ser excluídos"));
    (*entry)["deleted_at"] = F::dateTime(state.now());
    return BackOfficeResponse::content(true);
}

} // namespace cashiers
} // namespace

// Every route here uses signed-in access. "/cashiers/reopen", "/check_cashier" and "/list" never
// collide with "/cashiers/{id}", whose segment only matches an integer. Reopening is a GET, and
// closing is a DELETE on the collection path.
void CashierRoutes::install(BackOfficeRouter &router, BackOfficeState &state)
{
    using namespace cashiers;
    router.add("GET", "/private/v1/cashiers/check_cashier", [&state](const auto &r) { return check(state, r); });
    router.add("GET", "/private/v1/cashiers/reopen", [&state](const auto &r) { return reopen(state, r); });
    router.add("GET", "/private/v1/cashiers/list", [&state](const auto &r) { return history(state, r); });
    router.add("POST", "/private/v1/cashiers", [&state](const auto &r) { return open(state, r); });
    router.add("DELETE", "/private/v1/cashiers", [&state](const auto &r) { return close(state, r); });
    router.add("PUT", "/private/v1/cashiers/{id}", [&state](const auto &r) { return changeStart(state, r); });
    router.add("GET", "/private/v1/cashiers/{id}", [&state](const auto &r) { return showPosition(state, r); });
    router.add("GET", "/private/v1/cashiers/{id}/sales", [&state](const auto &r) { return sales(state, r); });
    router.add("GET", "/private/v1/cashiers/{id}/entries", [&state](const auto &r) { return cashierEntries(state, r); });
    router.add("GET", "/private/v1/categories/list", [&state](const auto &r) { return categories(state, r); });
    router.add("POST", "/private/v1/entries", [&state](const auto &r) { return createEntry(state, r); });
    router.add("GET", "/private/v1/entries/list", [&state](const auto &r) { return listEntries(state, r); });
    router.add("DELETE", "/entries/{id}", [&state](const auto &r) { return deleteEntry(state, r); });
}
