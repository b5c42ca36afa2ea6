/*
 * Builds a closed cash register for each past day of each company, together with four sales, the
 * credit entry of each sale and three extra finance entries. seed walks the companies and calls
 * seedDay from the oldest day to the newest. seedDay picks the register opener and each sale's
 * salesman from the company's users by rotation, and picks products, payment methods and customers
 * by rotation too. The helpers item and entry draw ids from state.nextId. Once the entries are
 * stored, seedDay looks up the stored register and sets its closing amount from the cash sales and
 * the fixed entries.
 */
#include "demo_history.h"

#include "back_office_format.h"
#include "back_office_state.h"

#include <QDateTime>
#include <QList>

#include <algorithm>

namespace {
namespace history {

using F = BackOfficeFormat;

// Sales per register. This also sizes the statuses table in seedDay.
constexpr int kSalesPerDay = 4;

// The day and time given in the machine's local zone, formatted by F::dateTime.
std::string at(const QDate &day, int hour, int minute)
{
    return F::dateTime(QDateTime(day, QTime(hour, minute)));
}

// Pointers into the users list for every user whose company_ids contain companyId, whatever their
// profile. The pointers stay usable only while that list is left unchanged.
QList<const BackOfficeJson *> usersOf(BackOfficeState &state, qint64 companyId)
{
    QList<const BackOfficeJson *> users;
    for (const BackOfficeJson &user : state.list("users")) {
        const BackOfficeJson companies = user.value("company_ids", BackOfficeJson::array());
        if (std::find(companies.begin(), companies.end(), BackOfficeJson(companyId)) != companies.end())
            users.append(&user);
    }
    return users;
}

// An id and name pair. A record without a name gets an empty string.
BackOfficeJson reference(const BackOfficeJson &record)
{
    return {{"id", record["id"]}, {"name", record.value("name", "")}};
}

// One sale line of a single unit of the product at the given price, with no discount. Missing
// fields fall back to defaults: the unit to "UN", and NCM and CFOP to empty strings.
BackOfficeJson item(BackOfficeState &state, const BackOfficeJson &product, double price, int usedPoints)
{
    return {{"id", state.nextId("sale_items")},
            {"qty", F::decimal(1, 3)},
            {"item_type", "Product"},
            {"item_name", product.value("name", "")},
            {"item_id", product["id"]},
            {"price", F::decimal(price)},
            {"subtotal", F::decimal(price)},
            {"discount", F::decimal(0)},
            {"used_points", usedPoints},
            {"discount_reason", nullptr},
            {"measurement_id", product.value("unit_id", "UN")},
            {"parent_id", nullptr},
            {"ncm", product.value("ncm_id", "")},
            {"cfop", product.value("cfop", "")}};
}

// A paid finance entry of the register's company and register. operation is "C" or "D" as the
// callers pass it. The sale, category, payment method and description fields start null for the
// caller to fill.
BackOfficeJson entry(BackOfficeState &state, const BackOfficeJson &cashier, const std::string &createdAt,
                     qint64 createdById, const char *operation, double amount)
{
    // The due date is the first ten characters of createdAt.
    return {{"id", state.nextId("entries")},
            {"company_id", cashier["company_id"]},
            {"cashier_id", cashier["id"]},
            {"sale_id", nullptr},
            {"category_id", nullptr},
            {"payment_method_id", nullptr},
            {"amount", F::decimal(amount)},
            {"description", nullptr},
            {"operation", operation},
            {"status", "PAID"},
            {"created_by_id", createdById},
            {"created_at", createdAt},
            {"updated_at", createdAt},
            {"due_date", createdAt.substr(0, 10)},
            {"deleted_at", nullptr}};
}

} // namespace history
} // namespace

void DemoHistory::seed(BackOfficeState &state, int days)
{
    // The machine's local date. The day's timestamps built by at() are also in local time.
    const QDate today = QDate::currentDate();
    const BackOfficeJson companies = state.list("companies");
    for (const BackOfficeJson &company : companies) {
        // Oldest first: the history lists the newest register first.
        for (int back = days; back >= 1; --back)
            seedDay(state, company, today.addDays(-back), back);
    }
}

// dayIndex is the number of days back. It drives all the rotations, so the same day always gets
// the same opener, products and customer.
void DemoHistory::seedDay(BackOfficeState &state, const BackOfficeJson &company, const QDate &day, int dayIndex)
{
    using namespace history;
    const qint64 companyId = company["id"].get<qint64>();
    const QList<const BackOfficeJson *> users = usersOf(state, companyId);
    const BackOfficeJson &products = state.list("products");
    const BackOfficeJson &methods = state.list("payment_methods");
    const BackOfficeJson &customers = state.list("customers");
    // Without users, products or payment methods the day gets no register at all. Customers are
    // optional.
    if (users.isEmpty() || products.empty() || methods.empty())
        return;
    // The opener rotates by day. With 3 users, day 4 is opened by the user at index 1.
    const BackOfficeJson &opener = *users.at(dayIndex % users.size());
    const qint64 openerId = opener["id"].get<qint64>();

    // The register is open from 8:00 to 18:30 and is opened and closed by the same user.
    // end_amount stays null until the sales and entries are counted at the end.
    BackOfficeJson cashier = {{"id", state.nextId("cashiers")},
                              {"company_id", companyId},
                              {"created_at", at(day, 8, 0)},
                              {"updated_at", at(day, 18, 30)},
                              {"start_amount", F::decimal(150)},
                              {"opened_by", reference(opener)},
                              {"closed_by", reference(opener)},
                              {"closed_at", at(day, 18, 30)},
                              {"end_amount", nullptr},
                              {"deposit", F::decimal(100)},
                              {"note", dayIndex % 3 == 0 ? "Fechamento conferido" : ""}};
    // The stored record is separate from the local one, so the closing amount is written through
    // state.find later.
    state.list("cashiers").push_back(cashier);

    const char *const statuses[kSalesPerDay] = {"DONE", "ISSUED", "CANCELED", "DONE"};
    double cashIn = 0;
    for (int n = 0; n < kSalesPerDay; ++n) {
        // The salesman is shifted by the sale's number, so a day's sales spread over several users
        // when the company has more than one.
        const BackOfficeJson &salesman = *users.at((dayIndex + n) % users.size());
        const BackOfficeJson &product = products[size_t(dayIndex + n) % products.size()];
        const BackOfficeJson &method = methods[size_t(n) % methods.size()];
        // The product's amount is the price. If it is missing or not numeric, the price is 10.0.
        const double price = F::number(product.value("amount", BackOfficeJson())).value_or(10.0);
        // Only the fourth sale of a day records one used point.
        BackOfficeJson items = BackOfficeJson::array({item(state, product, price, n == 3 ? 1 : 0)});
        // Sales 1 and 3 get the customer, when there are customers. Both the customer and the
        // courtesy product are chosen by dayIndex alone.
        const bool withCustomer = n % 2 == 1 && !customers.empty();
        // The second sale of a day with a customer also gives a courtesy.
        if (withCustomer)
            items.push_back(item(state, products[size_t(dayIndex) % products.size()], 0, 0));
        // Sales are spread over the day: sale 0 at 9:10, then 11:11, 13:12 and 15:13.
        const std::string createdAt = at(day, 9 + 2 * n, 10 + n);
        const qint64 saleId = state.nextId("sales");
        // Only the third sale is cancelled. It is cancelled by the opener at 17:00.
        const bool canceled = std::string(statuses[n]) == "CANCELED";
        BackOfficeJson sale = {
            {"id", saleId},
            {"company_id", companyId},
            {"created_by_id", openerId},
            {"created_at", createdAt},
            {"emission_at", nullptr},
            {"status", statuses[n]},
            {"total", F::decimal(price)},
            {"subtotal", F::decimal(price)},
            {"discount", F::decimal(0)},
            {"change", F::decimal(0)},
            {"customer",
             withCustomer ? BackOfficeJson{{"id", customers[size_t(dayIndex) % customers.size()]["id"]},
                                           {"short_name", customers[size_t(dayIndex) % customers.size()].value("short_name", "")},
                                           {"federal_tax_id", ""}}
                          : BackOfficeJson()},
            {"cashier", {{"id", cashier["id"]}}},
            {"salesman", reference(salesman)},
            {"canceled_by", canceled ? reference(opener) : BackOfficeJson()},
            {"canceled_at", canceled ? BackOfficeJson(at(day, 17, 0)) : BackOfficeJson()},
            {"reason_for_cancel", canceled ? BackOfficeJson("Cliente desistiu") : BackOfficeJson()},
            {"cancel_xml", nullptr},
            {"access_key", nullptr},
            {"authorization_xml", nullptr},
            {"invoice_number", nullptr},
            {"invoice_serie", nullptr},
            {"sale_items", items},
            {"sale_payments",
             BackOfficeJson::array({{{"id", state.nextId("sale_payments")},
                                     {"parcels", 1},
                                     {"amount", F::decimal(price)},
                                     {"payment_method_id", method["id"]},
                                     {"payment_method_name", method.value("name", "")},
                                     {"nsu", ""},
                                     {"payment_method_sefaz_id", method.value("sefaz_id", "99")}}})}};
        state.list("sales").push_back(sale);
        // Each sale, cancelled or not, gets a credit entry for its price, tied to the sale and its
        // payment method.
        BackOfficeJson paid = entry(state, cashier, createdAt, openerId, "C", price);
        paid["sale_id"] = saleId;
        paid["payment_method_id"] = method["id"];
        paid["description"] = "Venda " + std::to_string(saleId);
        // The entry of a cancelled sale is marked deleted at the time of the cancellation.
        paid["deleted_at"] = canceled ? BackOfficeJson(at(day, 17, 0)) : BackOfficeJson();
        state.list("entries").push_back(paid);
        // Only sales that were not cancelled and were paid with the method whose sefaz_id is "01"
        // add to the register's counted cash.
        if (!canceled && method.value("sefaz_id", "") == "01")
            cashIn += price;
    }

    // Withdrawals use the company's pickup_category_id, or 1 if it has none.
    const qint64 pickupCategory = company.value("pickup_category_id", qint64(1));
    BackOfficeJson expense = entry(state, cashier, at(day, 12, 0), openerId, "D", 18.5);
    expense["category_id"] = 4;
    expense["description"] = "Lanche da equipe";
    BackOfficeJson pickup = entry(state, cashier, at(day, 16, 0), openerId, "D", 50);
    pickup["category_id"] = pickupCategory;
    BackOfficeJson complement = entry(state, cashier, at(day, 10, 0), openerId, "C", 20);
    complement["category_id"] = 2;
    complement["description"] = "Troco";
    // The three entries are pushed in time order, 10:00, 12:00 and 16:00, after the day's sale
    // entries.
    for (BackOfficeJson *made : {&complement, &expense, &pickup})
        state.list("entries").push_back(*made);

    // end_amount is the opening 150 plus cash sales plus the 20 complement, minus the 18.50
    // expense and the 50 withdrawal. A day with no cash sales closes at 101.50, and the 100
    // deposit is not subtracted.
    BackOfficeJson *stored = state.find("cashiers", cashier["id"].get<qint64>());
    (*stored)["end_amount"] = F::decimal(150 + cashIn + 20 - 18.5 - 50);
}
