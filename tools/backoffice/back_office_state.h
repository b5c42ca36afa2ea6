#pragma once

#include "back_office_request.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

// Everything the local back office knows, in memory: the demo data set as
// loaded, the records made while it runs, and the signed-in sessions.
// Catalogue, customers and materials are shared by the units; registers,
// sales, entries and appointments belong to one unit each.
class BackOfficeState
{
public:
    struct Session
    {
        qint64 userId = 0;
        qint64 companyId = 0;
    };

    // Loads a data set in the form of demo_data.json; false when it cannot be read.
    bool load(const QByteArray &json, QString *error = nullptr);

    QString startSession(qint64 userId, qint64 companyId);
    std::optional<Session> session(const QString &token) const;

    // Arrays of the data set by name ("products", "sales", ...).
    BackOfficeJson &list(const char *name);
    // The element of list(name) whose "id" is id, or nullptr.
    BackOfficeJson *find(const char *name, qint64 id);
    qint64 nextId(const char *name);

    BackOfficeJson *user(qint64 id) { return find("users", id); }
    BackOfficeJson *company(qint64 id) { return find("companies", id); }
    // The unit's open register, or nullptr.
    BackOfficeJson *openCashier(qint64 companyId);
    // The next fiscal document number of a unit.
    int nextInvoiceNumber(qint64 companyId);

    // A user as the users list and nested "created_by" maps show it.
    static BackOfficeJson userSummary(const BackOfficeJson &user);

    // The clock of every record made here.
    QDateTime now() const { return QDateTime::currentDateTime(); }

private:
    void seedAppointments();

    BackOfficeJson m_data = BackOfficeJson::object();
    QHash<QString, Session> m_sessions;
    QHash<QString, qint64> m_lastIds;
    QHash<qint64, int> m_invoiceNumbers;
};
