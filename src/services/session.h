#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "app/models/company.h"
#include "app/models/professional.h"

class LocalStore;

// The sign-in data of the local store as typed values: the one reader of the
// stored company, companies, operator and register. A value that is absent
// or not of its kind reads as no value (an empty list, an empty text); a
// stored record that cannot be read reads the same and is reported on the
// console with its key. Reads go to the store each time, so a value is
// always the latest written; a screen reads once when built and again on
// changed().
class Session : public QObject
{
    Q_OBJECT
public:
    // The session over the default store, with the store's policy in force.
    static Session &instance();
    explicit Session(LocalStore &store, QObject *parent = nullptr);

    // The sign-in company ("company"); a company change does not replace it.
    std::optional<Company> company() const;
    // The unit the operator works in: the stored company with the stored
    // company id, else the sign-in company. Fiscal documents and receipts are
    // made for it.
    std::optional<Company> workingCompany() const;
    // The company that requests act for ("companyId").
    std::optional<qint64> companyId() const;
    void setCompanyId(qint64 id);
    QList<Company> companies() const;
    // The name of the first stored company with the stored company id; empty
    // without a company id or without such a company.
    QString unitName() const;

    std::optional<qint64> operatorId() const;
    QString operatorName() const;
    QString operatorPhoto() const;
    std::optional<QList<Professional>> professionals() const;

    // The open register's id ("cashierID"), -1 for none.
    std::optional<qint64> cashierId() const;
    void setCashierId(qint64 id);
    std::optional<qint64> pickupId() const;
    std::optional<qint64> complementId() const;
    std::optional<qint64> defaultAccountId() const;
    // The id of the sale recorded last ("idXML").
    std::optional<qint64> idXml() const;

signals:
    // A value was written through this session.
    void changed();

private:
    std::optional<qint64> integer(const char *key) const;
    QString text(const char *key) const;
    void writeInteger(const char *key, qint64 value);

    LocalStore &m_store;
};
