#pragma once

#include <QAbstractListModel>
#include <QList>

#include "app/models/customers.h"

// The customers a search found, one row each: the name as the display and
// accessible text, the tax id, first e-mail and first phone under roles of
// their own (empty when the customer has none).
class CustomerResultsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        TaxIdRole = Qt::UserRole + 1,
        EmailRole,
        PhoneRole,
    };

    explicit CustomerResultsModel(QObject *parent = nullptr);

    void setCustomers(const QList<Customer> &customers);
    const QList<Customer> &customers() const { return m_customers; }
    const Customer &customer(int row) const { return m_customers.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Customer> m_customers;
};
