/*
 * Serves the back office's appointment endpoints over the lists held in BackOfficeState. install
 * binds four routes whose handlers share that state by reference. create and update both pass the
 * body through fromBody, which checks times, status and referenced ids. They then write to the
 * appointments list and append an appointment_history entry. Every response shapes appointments
 * through appointment(), which joins contact fields from the referenced customer. update and
 * history act only on an appointment of the caller's company.
 */
#include "appointment_routes.h"

#include "back_office_format.h"
#include "back_office_router.h"
#include "back_office_state.h"

// File-local, and apart from the other routes when the files are compiled as one.
namespace {
namespace appointments {

using F = BackOfficeFormat;

// Builds the outward view of a stored appointment; absent keys come back as null, except note as
// empty text and status as SCHEDULED.
BackOfficeJson appointment(BackOfficeState &state, const BackOfficeJson &a)
{
    const BackOfficeJson customerId = a.value("customer_id", BackOfficeJson());
    // Customer fields are looked up only when customer_id is an integer; otherwise c is null and
    // every customer field below is null.
    const BackOfficeJson *c = customerId.is_number_integer() ? state.find("customers", customerId.get<qint64>()) : nullptr;
    const auto field = [c](const char *key) -> BackOfficeJson {
        if (!c)
            return nullptr;
        const BackOfficeJson value = c->value(key, BackOfficeJson());
        // A customer value that is not a string is reported as null rather than passed through.
        return value.is_string() ? value : BackOfficeJson();
    };
    return {{"id", a["id"]},
            {"customer_id", customerId},
            {"customer_name", field("short_name")},
            {"customer_federal_tax_id", field("federal_tax_id")},
            {"customer_email", field("email")},
            {"customer_phone", field("phone")},
            {"professional_id", a.value("professional_id", BackOfficeJson())},
            {"service_id", a.value("service_id", BackOfficeJson())},
            {"note", a.value("note", "")},
            {"status", a.value("status", "SCHEDULED")},
            {"started_at", a.value("started_at", BackOfficeJson())},
            {"ended_at", a.value("ended_at", BackOfficeJson())},
            {"deleted_at", a.value("deleted_at", BackOfficeJson())},
            {"created_by_id", a.value("created_by_id", BackOfficeJson())},
            {"updated_by_id", a.value("updated_by_id", BackOfficeJson())},
            {"created_at", a.value("created_at", BackOfficeJson())}};
}

// The instant an appointment text names. A text without a zone is the wall
// clock of the form, which books at UTC−3 (no daylight saving), whatever the
// zone of the machine this server runs on.
QDateTime instantOf(const QString &text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A text with Z or an explicit offset parses to a non-local spec and already names an instant.
    if (parsed.isValid() && parsed.timeSpec() != Qt::LocalTime)
        return parsed;
    // A zoneless text parses as local time, which would depend on the machine. Appending Z reads
    // the same date and time without that zone, and the fields are then pinned to −03:00, so 09:00
    // becomes 12:00 UTC.
    const QDateTime wall = QDateTime::fromString(text + QLatin1Char('Z'), Qt::ISODateWithMs);
    // Text that fails both parses, empty text included, yields an invalid QDateTime, which
    // fromBody rejects.
    if (!wall.isValid())
        return {};
    return QDateTime(wall.date(), wall.time(), Qt::OffsetFromUTC, -3 * 3600);
}

bool isStatus(const QString &status)
{
    // Matching is exact and case-sensitive; any other status, including empty, makes the body
    // unusable.
    return status == u"SCHEDULED" || status == u"CONFIRMED" || status == u"CANCELED";
}

// The fields of an {"appointment": {...}} body; nullopt when unusable.
std::optional<BackOfficeJson> fromBody(BackOfficeState &state, const BackOfficeJson &body)
{
    const BackOfficeJson in = body.value("appointment", BackOfficeJson());
    if (!in.is_object())
        return std::nullopt;
    const QString startedAt = F::string(in, "started_at");
    const QString endedAt = F::string(in, "ended_at");
    const QDateTime start = instantOf(startedAt);
    const QDateTime end = instantOf(endedAt);
    const QString status = F::string(in, "status");
    // An end equal to the start is rejected, as is an end before it.
    if (!start.isValid() || !end.isValid() || end <= start || !isStatus(status))
        return std::nullopt;
    // A reference that is absent or null is accepted as null. One that is present must be an
    // integer id found in the named list, or the whole body fails.
    const auto reference = [&state, &in](const char *key, const char *list) -> std::optional<BackOfficeJson> {
        const BackOfficeJson value = in.value(key, BackOfficeJson());
        if (value.is_null())
            return BackOfficeJson();
        if (!value.is_number_integer() || !state.find(list, value.get<qint64>()))
            return std::nullopt;
        return value;
    };
    const auto professional = reference("professional_id", "users");
    const auto customer = reference("customer_id", "customers");
    const auto service = reference("service_id", "services");
    if (!professional || !customer || !service)
        return std::nullopt;
    // Times leave in UTC form whatever zone the input used; company, authorship and creation
    // fields are left for the caller.
    return BackOfficeJson{{"professional_id", *professional},
                          {"note", F::text(F::string(in, "note"))},
                          {"customer_id", *customer},
                          {"status", F::text(status)},
                          {"service_id", *service},
                          {"started_at", F::utc(start)},
                          {"ended_at", F::utc(end)}};
}

void addHistory(BackOfficeState &state, qint64 appointmentId, qint64 userId, const QString &change)
{
    // A missing user still records the entry, with an empty user name.
    const BackOfficeJson *user = state.user(userId);
    state.list("appointment_history")
        .push_back({{"id", state.nextId("appointment_history")},
                    {"appointment_id", appointmentId},
                    {"user_name", user ? user->value("name", "") : ""},
                    {"changes_to_text", F::text(change)},
                    {"created_at", F::dateTime(state.now())}});
}

BackOfficeResponse list(BackOfficeState &state, const BackOfficeRequest &request)
{
    BackOfficeJson out = BackOfficeJson::array();
    for (const BackOfficeJson &a : state.list("appointments")) {
        // Appointments without company_id count as company 0.
        if (a.value("company_id", qint64(0)) == request.companyId)
            out.push_back(appointment(state, a));
    }
    return BackOfficeResponse::top("appointments", out);
}

BackOfficeResponse create(BackOfficeState &state, const BackOfficeRequest &request)
{
    auto fields = fromBody(state, request.body);
    // Validation runs before anything is stored, so a rejected body adds nothing to either list.
    if (!fields)
        return BackOfficeResponse::messages(422, QStringLiteral("Dados do agendamento inválidos"));
    const std::string now = F::dateTime(state.now());
    BackOfficeJson stored = {{"id", state.nextId("appointments")}, {"company_id", request.companyId}};
    // The validated fields carry neither id nor company_id, so the two set above are kept.
    stored.update(*fields);
    stored["created_by_id"] = request.userId;
    stored["updated_by_id"] = request.userId;
    stored["created_at"] = now;
    stored["deleted_at"] = nullptr;
    state.list("appointments").push_back(stored);
    addHistory(state, stored["id"].get<qint64>(), request.userId, QStringLiteral("Agendamento criado"));
    // The reply goes through appointment() so it carries the joined customer fields.
    return BackOfficeResponse::top("appointment", appointment(state, stored));
}

BackOfficeJson *companyAppointment(BackOfficeState &state, const BackOfficeRequest &request)
{
    // Takes the first path id; with none, value(0) yields 0.
    BackOfficeJson *a = state.find("appointments", request.ids.value(0));
    // An appointment of another company gets the same answer as a missing one.
    if (!a || a->value("company_id", qint64(0)) != request.companyId)
        return nullptr;
    return a;
}

BackOfficeResponse update(BackOfficeState &state, const BackOfficeRequest &request)
{
    BackOfficeJson *stored = companyAppointment(state, request);
    if (!stored)
        return BackOfficeResponse::notFound();
    auto fields = fromBody(state, request.body);
    if (!fields)
        return BackOfficeResponse::messages(422, QStringLiteral("Dados do agendamento inválidos"));
    // Status is read before the merge so a status change can be told from other edits; SCHEDULED
    // to CANCELED records "Status alterado de SCHEDULED para CANCELED".
    const QString before = F::string(*stored, "status");
    stored->update(*fields);
    (*stored)["updated_by_id"] = request.userId;
    const QString after = F::string(*stored, "status");
    addHistory(state, (*stored)["id"].get<qint64>(), request.userId,
               before == after ? QStringLiteral("Agendamento alterado")
                               : QStringLiteral("Status alterado de %1 para %2").arg(before, after));
    return BackOfficeResponse::top("appointment", appointment(state, *stored));
}

BackOfficeResponse history(BackOfficeState &state, const BackOfficeRequest &request)
{
    const BackOfficeJson *stored = companyAppointment(state, request);
    if (!stored)
        return BackOfficeResponse::notFound();
    BackOfficeJson out = BackOfficeJson::array();
    for (const BackOfficeJson &h : state.list("appointment_history")) {
        // Entries of other appointments are skipped; matching ones keep the list's order.
        if (h["appointment_id"] != (*stored)["id"])
            continue;
        // Each entry repeats the appointment as it is now, with the history row's id, user, text
        // and time written over it, so an entry's id is the history id.
        BackOfficeJson entry = appointment(state, *stored);
        entry["id"] = h["id"];
        entry["user_name"] = h["user_name"];
        entry["changes_to_text"] = h["changes_to_text"];
        entry["created_at"] = h["created_at"];
        out.push_back(entry);
    }
    // The array is returned bare, not under a top-level key as list returns it.
    return {200, out};
}

} // namespace appointments
} // namespace

// The handlers keep a reference to state, so it must outlive the router's use of them.
void AppointmentRoutes::install(BackOfficeRouter &router, BackOfficeState &state)
{
    using namespace appointments;
    router.add("GET", "/appointments", [&state](const auto &r) { return list(state, r); });
    router.add("POST", "/appointments", [&state](const auto &r) { return create(state, r); });
    router.add("PUT", "/appointments/{id}", [&state](const auto &r) { return update(state, r); });
    router.add("GET", "/appointments/{id}/history", [&state](const auto &r) { return history(state, r); });
}
