/*
 * Serves the customer contact endpoints and the state, city and channel lists. Customers are
 * stored flat with ids, and customer expands each one into the nested answer, resolving city,
 * state and channel through named. fromBody checks and normalises create and update bodies into
 * that flat form; create assigns the next id, and update merges into the stored record while
 * keeping its gender. show adds the customer's sales for the request's company, starting from the
 * last one stored.
 */
#include "customer_routes.h"

#include "back_office_format.h"
#include "back_office_router.h"
#include "back_office_state.h"

#include <QRegularExpression>

// File-local, and apart from the other routes when the files are compiled as one.
namespace {
namespace customers {

using F = BackOfficeFormat;

// Only integer ids are looked up; any other value, or an id with no record, gives a null JSON
// value.
BackOfficeJson named(BackOfficeState &state, const char *list, const BackOfficeJson &id)
{
    const BackOfficeJson *record = id.is_number_integer() ? state.find(list, id.get<qint64>()) : nullptr;
    return record ? *record : BackOfficeJson();
}

// Customers are kept flat; the answers nest city, state, country and channel
// and list e-mails and phones.
BackOfficeJson customer(BackOfficeState &state, const BackOfficeJson &c)
{
    // The city's state_id is dropped because the state is nested separately.
    BackOfficeJson city = named(state, "cities", c.value("city_id", BackOfficeJson()));
    if (city.is_object())
        city.erase("state_id");
    const BackOfficeJson channel = named(state, "channels", c.value("channel_id", BackOfficeJson()));
    // A missing or non-string email becomes "", which yields an empty emails array; the phone is
    // treated the same way.
    const std::string email = c.value("email", BackOfficeJson("")).is_string() ? c.value("email", "") : "";
    const std::string phone = c.value("phone", BackOfficeJson("")).is_string() ? c.value("phone", "") : "";
    // full_name repeats short_name, and country is always the same fixed object.
    return {{"id", c["id"]},
            {"short_name", c.value("short_name", BackOfficeJson())},
            {"full_name", c.value("short_name", BackOfficeJson())},
            {"federal_tax_id", c.value("federal_tax_id", BackOfficeJson())},
            {"contributor_type", c.value("contributor_type", BackOfficeJson())},
            {"gender", c.value("gender", BackOfficeJson())},
            {"birthdate", c.value("birthdate", BackOfficeJson())},
            {"zip", c.value("zip", BackOfficeJson())},
            {"address", c.value("address", BackOfficeJson())},
            {"address_number", c.value("address_number", BackOfficeJson())},
            {"neighborhood", c.value("neighborhood", BackOfficeJson())},
            {"complement", c.value("complement", BackOfficeJson())},
            {"city", city},
            {"state", named(state, "states", c.value("state_id", BackOfficeJson()))},
            {"country", {{"id", 1}, {"name", "Brasil"}}},
            {"channel", channel.is_object() ? channel : BackOfficeJson::object()},
            {"emails", email.empty() ? BackOfficeJson::array() : BackOfficeJson::array({{{"address", email}}})},
            {"phones", phone.empty() ? BackOfficeJson::array() : BackOfficeJson::array({{{"number", phone}}})}};
}

// Strips every non-digit, e.g. "123.456-78" becomes "12345678".
QString digitsOf(const QString &text)
{
    QString out = text;
    out.remove(QRegularExpression(QStringLiteral("\\D")));
    return out;
}

// First tries a case-insensitive substring match on four text fields, then a digits-only match
// that ignores punctuation in the stored tax id and phone.
bool matches(const BackOfficeJson &c, const QString &search)
{
    if (search.isEmpty())
        return true;
    for (const char *key : {"short_name", "email", "phone", "federal_tax_id"}) {
        if (F::string(c, key).contains(search, Qt::CaseInsensitive))
            return true;
    }
    // The digit match runs only when the search is purely digits, e.g. "12345678" finds tax id
    // "123.456.78", while "123.456" has digits "123456", which differ from the search, so it gets
    // no digit match.
    const QString digits = digitsOf(search);
    return !digits.isEmpty() && digits == search.trimmed()
        && (digitsOf(F::string(c, "federal_tax_id")).contains(digits) || digitsOf(F::string(c, "phone")).contains(digits));
}

BackOfficeResponse list(BackOfficeState &state, const BackOfficeRequest &request)
{
    const QString search = request.queryValue("search").trimmed();
    BackOfficeJson contacts = BackOfficeJson::array();
    for (const BackOfficeJson &c : state.list("customers")) {
        if (matches(c, search))
            contacts.push_back(customer(state, c));
    }
    // The matched customers are wrapped in an object under "contacts".
    return BackOfficeResponse::content({{"contacts", contacts}});
}

BackOfficeResponse show(BackOfficeState &state, const BackOfficeRequest &request)
{
    // The first path id selects the customer; an unknown id returns 404.
    const BackOfficeJson *c = state.find("customers", request.ids.value(0));
    if (!c)
        return BackOfficeResponse::notFound();
    BackOfficeJson out = customer(state, *c);
    BackOfficeJson sales = BackOfficeJson::array();
    const BackOfficeJson &all = state.list("sales");
    // Walked backwards, so the sales appended last are listed first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const BackOfficeJson &sale = *it;
        // Keeps only sales of the request's company whose customer object has this customer's id.
        if (sale.value("company_id", qint64(0)) != request.companyId || !sale["customer"].is_object()
            || sale["customer"]["id"] != (*c)["id"])
            continue;
        sales.push_back({{"id", sale["id"]},
                         {"created_at", sale["created_at"]},
                         {"salesman", sale["salesman"].is_object() ? sale["salesman"] : BackOfficeJson{{"name", ""}}},
                         {"total", sale["total"]}});
    }
    out["sales"] = sales;
    return BackOfficeResponse::content(out);
}

// The create and update bodies; nullopt with a message when a field is unusable.
std::optional<BackOfficeJson> fromBody(BackOfficeState &state, const BackOfficeJson &body, QString *problem)
{
    // The name is required after trimming; without it the body is rejected with a message.
    const QString name = F::string(body, "short_name").trimmed();
    if (name.isEmpty()) {
        *problem = QStringLiteral("Informe o nome do cliente");
        return std::nullopt;
    }
    const auto cityId = F::integer(body, "city_id");
    const auto stateId = F::integer(body, "state_id");
    // A city or state id that is given but unknown rejects the body, while an unknown channel id
    // below is just stored as null.
    if ((cityId && !state.find("cities", *cityId)) || (stateId && !state.find("states", *stateId))) {
        *problem = QStringLiteral("Cidade ou estado inválido");
        return std::nullopt;
    }
    // Takes the given key from the first entry of a list, or "" when the list is missing, empty or
    // starts with a non-object.
    const auto firstOf = [&body](const char *list, const char *key) -> BackOfficeJson {
        const BackOfficeJson entries = body.value(list, BackOfficeJson());
        if (!entries.is_array() || entries.empty() || !entries[0].is_object())
            return "";
        return F::text(F::string(entries[0], key));
    };
    const auto channelId = F::integer(body, "channel_id");
    // An integer address number is stored as text, e.g. 42 becomes "42"; otherwise the body's text
    // is used.
    const auto number = F::integer(body, "address_number");
    return BackOfficeJson{{"short_name", F::text(name)},
                          {"federal_tax_id", F::text(F::string(body, "federal_tax_id"))},
                          {"contributor_type", F::text(F::string(body, "contributor_type"))},
                          {"gender", nullptr},
                          {"birthdate", F::text(F::string(body, "birthdate"))},
                          {"zip", F::text(F::string(body, "zip"))},
                          {"address", F::text(F::string(body, "address"))},
                          {"address_number", number ? std::to_string(*number) : F::text(F::string(body, "address_number"))},
                          {"neighborhood", F::text(F::string(body, "neighborhood"))},
                          {"complement", F::text(F::string(body, "complement"))},
                          {"city_id", cityId ? BackOfficeJson(*cityId) : BackOfficeJson()},
                          {"state_id", stateId ? BackOfficeJson(*stateId) : BackOfficeJson()},
                          {"channel_id", channelId && state.find("channels", *channelId) ? BackOfficeJson(*channelId)
                                                                                         : BackOfficeJson()},
                          {"email", firstOf("emails", "address")},
                          {"phone", firstOf("phones", "number")}};
}

BackOfficeResponse create(BackOfficeState &state, const BackOfficeRequest &request)
{
    QString problem;
    auto record = fromBody(state, request.body, &problem);
    if (!record)
        return BackOfficeResponse::messages(422, problem);
    // The id is placed first and the record merged in; fromBody never produces an id, so the new
    // id stays.
    BackOfficeJson stored = {{"id", state.nextId("customers")}};
    stored.update(*record);
    state.list("customers").push_back(stored);
    return BackOfficeResponse::content(customer(state, stored), 201);
}

BackOfficeResponse update(BackOfficeState &state, const BackOfficeRequest &request)
{
    BackOfficeJson *stored = state.find("customers", request.ids.value(0));
    if (!stored)
        return BackOfficeResponse::notFound();
    QString problem;
    auto record = fromBody(state, request.body, &problem);
    if (!record)
        return BackOfficeResponse::messages(422, problem);
    // fromBody always sets gender to null, so the stored gender is saved and put back after the
    // merge.
    const BackOfficeJson gender = stored->value("gender", BackOfficeJson());
    stored->update(*record);
    (*stored)["gender"] = gender;
    return BackOfficeResponse::content(customer(state, *stored));
}

// Without a numeric state_id the answer is an empty list; each city is reduced to id and name.
BackOfficeResponse cities(BackOfficeState &state, const BackOfficeRequest &request)
{
    bool ok = false;
    const qint64 stateId = request.queryValue("state_id").toLongLong(&ok);
    BackOfficeJson out = BackOfficeJson::array();
    for (const BackOfficeJson &city : state.list("cities")) {
        if (ok && city.value("state_id", qint64(0)) == stateId)
            out.push_back({{"id", city["id"]}, {"name", city["name"]}});
    }
    return BackOfficeResponse::content(out);
}

} // namespace customers
} // namespace

// Each handler captures the state by reference; states and channels are returned as stored.
void CustomerRoutes::install(BackOfficeRouter &router, BackOfficeState &state)
{
    using namespace customers;
    router.add("GET", "/private/v1/contacts/list", [&state](const auto &r) { return list(state, r); });
    router.add("GET", "/private/v1/contacts/{id}", [&state](const auto &r) { return show(state, r); });
    router.add("POST", "/private/v1/contacts", [&state](const auto &r) { return create(state, r); });
    router.add("PUT", "/private/v1/contacts/{id}", [&state](const auto &r) { return update(state, r); });
    router.add("GET", "/private/v1/states/list",
               [&state](const auto &) { return BackOfficeResponse::content(state.list("states")); });
    router.add("GET", "/private/v1/cities/list", [&state](const auto &r) { return cities(state, r); });
    router.add("GET", "/private/v1/channels/list",
               [&state](const auto &) { return BackOfficeResponse::content(state.list("channels")); });
}
