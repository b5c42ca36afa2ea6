#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "app/models/itens.h"
#include "app/routes/app_routes.h"
#include "app/widgets/latest_answer.h"
#include "app/widgets/modal_dialog.h"

class CounterController;
class QLineEdit;
class QPushButton;

namespace ItemPicker {
class ProductTile;
class ProductsListView;
} // namespace ItemPicker

// The item picker: searches the catalogue by name from 3 characters, and
// hands the chosen item with its quantity to the opener's addRow, then closes.
class ModalProducts : public ModalDialog
{
    Q_OBJECT
public:
    using AddRow = Routes::AddRow;
    // The picker closes when the weight dialog goes, whatever its outcome.
    using AskWeight = Routes::AskWeight;

    static constexpr int kMinimumSearch = 3;

    ModalProducts(AddRow addRow, AskWeight askWeight, QWidget *parent = nullptr);
    ~ModalProducts() override;

    QString searchText() const { return m_searchText; }
    const QList<Item> &filteredProducts() const { return m_filteredProducts; }
    QLineEdit *searchField() const { return m_search; }
    ItemPicker::ProductsListView *results() const { return m_results; }
    QPushButton *closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fetchProducts(const QString &text);
    void searchChanged(const QString &text);
    void applyAnswer(QList<Item> items, LatestAnswer::Ticket ticket);
    void add(ItemPicker::ProductTile *tile);
    void addWeighed(ItemPicker::ProductTile *tile);
    void openComboDetails(const Item &item);

    std::shared_ptr<CounterController> m_controller;
    AddRow m_addRow;
    AskWeight m_askWeight;
    QString m_searchText;
    QList<Item> m_filteredProducts;
    LatestAnswer m_latest;
    QLineEdit *m_search = nullptr;
    ItemPicker::ProductsListView *m_results = nullptr;
    QPushButton *m_close = nullptr;
};
