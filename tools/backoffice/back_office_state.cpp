/*
 * Holds the data set as one JSON object of named lists, the session table, and per-list id and
 * per-unit invoice counters. Handlers reach records through list and find and change them in
 * place. nextId and nextInvoiceNumber hand out numbers that a load resets. Nothing here removes a
 * session token, so the table only grows until the next load.
 */
#include "back_office_state.h"

#include "back_office_format.h"

#include <QRandomGenerator>
#include <QTime>

bool BackOfficeState::load(const QByteArray &json, QString *error)
{
    // Parsing without exceptions gives a discarded value for bad JSON instead of throwing.
    BackOfficeJson data = BackOfficeJson::parse(json.toStdString(), nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        if (error)
            *error = QStringLiteral("the data set is not a JSON object");
        return false;
    }
    // An expected list absent from the data becomes an empty array; one that is present but not an
    // array fails the load before anything is replaced.
    for (const char *name : {"companies", "users", "categories", "payment_methods", "card_brands", "products",
                             "services", "combos", "states", "cities", "channels", "customers", "materials",
                             "appointments", "cashiers", "sales", "entries", "appointment_history"}) {
        if (!data.contains(name))
            data[name] = BackOfficeJson::array();
        if (!data[name].is_array()) {
            if (error)
                *error = QStringLiteral("\"%1\" is not a list").arg(QLatin1String(name));
            return false;
        }
    }
    // A successful load replaces everything, so earlier tokens, id counters and invoice numbers no
    // longer apply.
    m_data = std::move(data);
    m_sessions.clear();
    m_lastIds.clear();
    m_invoiceNumbers.clear();
    seedAppointments();
    return true;
}

// Seeded appointments name a day relative to today and a local start time.
void BackOfficeState::seedAppointments()
{
    const QDate today = QDate::currentDate();
    for (BackOfficeJson &a : list("appointments")) {
        // Only records with "day_offset" are rewritten; others keep the times they were stored
        // with.
        if (!a.contains("day_offset"))
            continue;
        const QTime start = QTime::fromString(QString::fromStdString(a.value("start", "09:00")), QStringLiteral("HH:mm"));
        // Example: day_offset 1, start "14:30" and minutes 45 give tomorrow from 14:30 to 15:15
        // local time, stored in UTC; absent fields default to 0, "09:00" and 30.
        const QDateTime startedAt(today.addDays(a.value("day_offset", 0)), start);
        const QDateTime endedAt = startedAt.addSecs(60 * a.value("minutes", 30));
        a["started_at"] = BackOfficeFormat::utc(startedAt);
        a["ended_at"] = BackOfficeFormat::utc(endedAt);
        a["created_at"] = BackOfficeFormat::dateTime(now().addDays(-1));
        a["created_by_id"] = 1;
        a["updated_by_id"] = 1;
        a["deleted_at"] = nullptr;
        a.erase("day_offset");
        a.erase("start");
        a.erase("minutes");
        // Each seeded appointment also gets one history entry with its creation time.
        list("appointment_history")
            .push_back({{"id", nextId("appointment_history")},
                        {"appointment_id", a["id"]},
                        {"user_name", "Ana Souza"},
                        {"changes_to_text", "Agendamento criado"},
                        {"created_at", a["created_at"]}});
    }
}

QString BackOfficeState::startSession(qint64 userId, qint64 companyId)
{
    // 32 bytes from the system generator become a 64-character hex token.
    QByteArray bytes(32, 0);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    const QString token = QString::fromLatin1(bytes.toHex());
    m_sessions.insert(token, {userId, companyId});
    return token;
}

std::optional<BackOfficeState::Session> BackOfficeState::session(const QString &token) const
{
    const auto it = m_sessions.constFind(token);
    if (it == m_sessions.constEnd())
        return std::nullopt;
    return *it;
}

BackOfficeJson &BackOfficeState::list(const char *name)
{
    // An unknown name inserts a null entry, which nlohmann iterates as empty and turns into an
    // array on push_back.
    return m_data[name];
}

BackOfficeJson *BackOfficeState::find(const char *name, qint64 id)
{
    for (BackOfficeJson &element : list(name)) {
        const auto it = element.find("id");
        if (it != element.end() && it->is_number_integer() && it->get<qint64>() == id)
            return &element;
    }
    return nullptr;
}

qint64 BackOfficeState::nextId(const char *name)
{
    const QString key = QLatin1String(name);
    // The highest id is scanned once per list and cached, then counted up: ids 3 and 7 give 8,
    // then 9, even if record 7 is deleted later.
    if (!m_lastIds.contains(key)) {
        qint64 highest = 0;
        for (const BackOfficeJson &element : list(name))
            highest = std::max(highest, element.value("id", qint64(0)));
        m_lastIds.insert(key, highest);
    }
    return ++m_lastIds[key];
}

BackOfficeJson *BackOfficeState::openCashier(qint64 companyId)
{
    for (BackOfficeJson &cashier : list("cashiers")) {
        // A register with "closed_at" absent counts as open, like one with null.
        if (cashier.value("company_id", qint64(0)) == companyId && cashier.value("closed_at", BackOfficeJson()).is_null())
            return &cashier;
    }
    return nullptr;
}

int BackOfficeState::nextInvoiceNumber(qint64 companyId)
{
    // Counters start at 0 after a load, so each unit's first number is 1, whatever the stored
    // sales hold.
    return ++m_invoiceNumbers[companyId];
}

BackOfficeJson BackOfficeState::userSummary(const BackOfficeJson &user)
{
    return {{"id", user.value("id", qint64(0))},
            {"name", user.value("name", "")},
            {"profile", user.value("profile", "")},
            {"avatar_url", user.value("avatar_url", "")},
            {"email", user.value("email", "")},
            {"username", user.value("username", "")}};
}
