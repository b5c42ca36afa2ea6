/*
 * A flat list model that holds its own copy of the customers found. setCustomers swaps in the
 * whole list with a model reset, so views drop every old row at once. data maps each role to one
 * of the customer's optional fields and gives an empty string when the field is missing. roleNames
 * adds names for the three detail roles on top of the base names.
 */
#include "app/views/sales/customer_results_model.h"

CustomerResultsModel::CustomerResultsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void CustomerResultsModel::setCustomers(const QList<Customer> &customers)
{
    beginResetModel();
    m_customers = customers;
    endResetModel();
}

int CustomerResultsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_customers.size());
}

QVariant CustomerResultsModel::data(const QModelIndex &index, int role) const
{
    // This rejects invalid indexes, indexes with a parent, and rows outside the list, which all
    // get an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Customer &customer = m_customers.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    // Assistive tools read the same short name as the display text.
    case Qt::AccessibleTextRole:
        return customer.shortName.value_or(QString());
    case TaxIdRole:
        return customer.federalTaxId.value_or(QString());
    case EmailRole:
        return customer.email.value_or(QString());
    case PhoneRole:
        return customer.phone.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> CustomerResultsModel::roleNames() const
{
    // The base names, such as "display", are kept, and the three detail roles are added to them.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(TaxIdRole, "taxId");
    names.insert(EmailRole, "email");
    names.insert(PhoneRole, "phone");
    return names;
}
