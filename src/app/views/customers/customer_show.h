#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/models/customers.h"
#include "app/widgets/latest_answer.h"

class CostomerController;
class CustomerResults;
class QLineEdit;

// The customers section: a search over the back office's customers, one card
// per customer found. A card opens the customer's details; its button and
// "Novo Cliente" open the customer dialog. Every change of a search text of
// two characters or more asks the server; only the newest answer is shown.
class CustomerShow : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerShow(QWidget *parent = nullptr);
    ~CustomerShow() override;

    QString searchText() const { return m_searchText; }
    const QList<Customer> &customers() const { return m_customers; }
    QLineEdit *searchField() const { return m_search; }
    CustomerResults *results() const { return m_results; }

private:
    void search(const QString &text);
    void rebuild();
    void openDetails(const Customer &customer);
    void openCustomerDialog(std::optional<Customer> customer);

    std::shared_ptr<CostomerController> m_controller;
    QString m_searchText;
    QList<Customer> m_customers;
    LatestAnswer m_searches;
    QLineEdit *m_search = nullptr;
    CustomerResults *m_results = nullptr;
};
