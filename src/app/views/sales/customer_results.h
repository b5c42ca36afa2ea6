#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "app/models/customers.h"

class CustomerCard;
class QVBoxLayout;

// The answer to a customer search, as the picker and the customers screen
// show it: a hint while nothing is typed, "Nenhum resultado encontrado" when
// nothing was found, otherwise one card per customer. Tab runs from the
// search field through each card and then its edit button.
class CustomerResults : public QWidget
{
    Q_OBJECT
public:
    // The hint and the no-results text are named prefix + "Hint" and
    // prefix + "NoResults".
    explicit CustomerResults(const QString &namePrefix, QWidget *parent = nullptr);

    void showResults(const QString &searchText, const QList<Customer> &customers, QWidget *tabStart);
    QList<CustomerCard *> cards() const { return m_cards; }

signals:
    void chosen(const Customer &customer);
    void editRequested(const Customer &customer);

private:
    void clear();
    void addText(const QString &nameSuffix, const QString &text, int pixels);

    QString m_namePrefix;
    QVBoxLayout *m_layout = nullptr;
    QList<CustomerCard *> m_cards;
};
