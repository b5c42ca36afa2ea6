#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <optional>

#include "app/models/customers.h"
#include "app/widgets/latest_answer.h"
#include "app/widgets/modal_dialog.h"

class CostomerController;
class CustomerResults;
class QLabel;
class QLineEdit;
class QPushButton;

// The customer picker: searches the unit's customers as the operator types
// (from two characters on) and reports the one clicked, or no customer
// ("VENDA BALCÃO") for "Remover Cliente", then closes. Only the answer to the
// newest search is shown. "Novo Cliente" and "Editar Cliente" open the
// customer dialog over it.
class ModalSalesType : public ModalDialog
{
    Q_OBJECT
public:
    using OnSelected = std::function<void(std::optional<qint64>, QString)>;

    explicit ModalSalesType(OnSelected onSelected, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    const QList<Customer> &customers() const { return m_customers; }
    // The found customers' cards.
    CustomerResults *results() const { return m_results; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void searchChanged(const QString &text);
    void fetchCustomers(const QString &text);
    void buildContent();
    void report(std::optional<qint64> id, const QString &name);
    void openCustomerDialog(std::optional<Customer> customer);

    OnSelected m_onSelected;
    std::shared_ptr<CostomerController> m_controller;
    QString m_searchText;
    QList<Customer> m_customers;
    LatestAnswer m_searches;

    QLineEdit *m_search = nullptr;
    CustomerResults *m_results = nullptr;
};
