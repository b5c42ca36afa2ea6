/*
 * Reads and writes the sign-in values kept under fixed keys in a LocalStore. Every getter goes
 * back to the store, checks the JSON kind and turns it into a typed value or no value. Records and
 * lists are parsed through one helper, which logs the key and drops the value when a model or JSON
 * error is thrown. Only the integer setters write, and each write is followed by changed().
 */
#include "services/session.h"
#include <nlohmann/json.hpp>

#include "app/models/model_error.h"
#include "platform/local_store.h"
#include "platform/log.h"
#include "services/store_policy.h"

namespace {

void reportUnreadable(const char *key, const QString &why)
{
    Log::warning(QStringLiteral("The stored \"%1\" cannot be read: %2").arg(QString::fromLatin1(key), why));
}

// Parses a stored record or list; no value when it cannot be read.
template<typename T, typename Parse>
std::optional<T> parsed(const char *key, const Json &value, Parse parse)
{
    // Only ModelError and JSON exceptions are turned into no value; any other exception reaches
    // the caller.
    try {
        return parse(value);
    } catch (const ModelError &error) {
        reportUnreadable(key, QString::fromUtf8(error.what()));
    } catch (const Json::exception &error) {
        reportUnreadable(key, QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

} // namespace

Session &Session::instance()
{
    // The store comes from StorePolicy, so its policy is installed before the session's first read
    // or write.
    static Session session(StorePolicy::store());
    return session;
}

Session::Session(LocalStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
}

std::optional<Company> Session::company() const
{
    const Json value = m_store.read(QStringLiteral("company"));
    // A missing key reads as null and gives no value quietly; only a present value of the wrong
    // kind is reported.
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object()) {
        reportUnreadable("company", QStringLiteral("not a record"));
        return std::nullopt;
    }
    return parsed<Company>("company", value, [](const Json &v) { return Company::fromJson(v); });
}

std::optional<Company> Session::workingCompany() const
{
    // With companyId 7 and a stored company with id 7, that company is returned. With no id, or no
    // company with that id, the sign-in company is returned.
    const std::optional<qint64> id = companyId();
    if (id) {
        for (const Company &each : companies()) {
            if (each.id == id)
                return each;
        }
    }
    return company();
}

std::optional<qint64> Session::companyId() const
{
    return integer("companyId");
}

void Session::setCompanyId(qint64 id)
{
    writeInteger("companyId", id);
}

QList<Company> Session::companies() const
{
    const Json value = m_store.read(QStringLiteral("companies"));
    if (value.is_null())
        return {};
    if (!value.is_array()) {
        reportUnreadable("companies", QStringLiteral("not a list"));
        return {};
    }
    // A list with any unreadable entry is dropped whole and reads as an empty list.
    return parsed<QList<Company>>("companies", value, companiesFromJsonArray).value_or(QList<Company>());
}

QString Session::unitName() const
{
    const std::optional<qint64> id = companyId();
    if (!id)
        return QString();
    for (const Company &company : companies()) {
        if (company.id == id)
            return company.name.value_or(QStringLiteral("null"));
    }
    return QString();
}

std::optional<qint64> Session::operatorId() const
{
    return integer("operatorId");
}

QString Session::operatorName() const
{
    return text("operatorName");
}

QString Session::operatorPhoto() const
{
    return text("operatorPhoto");
}

std::optional<QList<Professional>> Session::professionals() const
{
    // Unlike companies(), an absent list is no value, so callers can tell "never stored" from an
    // empty list.
    const Json value = m_store.read(QStringLiteral("professionals"));
    if (value.is_null())
        return std::nullopt;
    if (!value.is_array()) {
        reportUnreadable("professionals", QStringLiteral("not a list"));
        return std::nullopt;
    }
    return parsed<QList<Professional>>("professionals", value, professionalsFromJsonArray);
}

std::optional<qint64> Session::cashierId() const
{
    return integer("cashierID");
}

void Session::setCashierId(qint64 id)
{
    writeInteger("cashierID", id);
}

std::optional<qint64> Session::pickupId() const
{
    return integer("pickupID");
}

std::optional<qint64> Session::complementId() const
{
    return integer("complementID");
}

std::optional<qint64> Session::defaultAccountId() const
{
    return integer("defaultAccountId");
}

std::optional<qint64> Session::idXml() const
{
    return integer("idXML");
}

std::optional<qint64> Session::integer(const char *key) const
{
    const Json value = m_store.read(QString::fromLatin1(key));
    // Only JSON integers count: a stored 5.0 or "5" reads as no value.
    if (value.is_number_integer())
        return value.get<qint64>();
    return std::nullopt;
}

QString Session::text(const char *key) const
{
    const Json value = m_store.read(QString::fromLatin1(key));
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

void Session::writeInteger(const char *key, qint64 value)
{
    // changed() follows each write made through this session; writes made directly to the store
    // emit nothing.
    m_store.write(QString::fromLatin1(key), value);
    emit changed();
}
