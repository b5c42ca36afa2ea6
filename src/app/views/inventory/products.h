#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "app/models/product.h"
#include "app/widgets/latest_answer.h"
#include "app/widgets/record_table_model.h"

class AdjustController;
class PagedTable;
class ProductPhotos;
class QLineEdit;

// The products section: the unit's stock products in a paged table, a search
// by name over the loaded list, and per product the stock adjustment, after
// which the table loads again 3 s later. The search in the field applies to
// every list loaded; only the newest load is shown.
class Products : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRefreshDelayMs = 3000;

    explicit Products(QWidget *parent = nullptr);
    ~Products() override;

    const QList<Product> &allProducts() const { return m_allProducts; }
    const QList<Product> &filteredProducts() const { return m_filteredProducts; }
    QLineEdit *searchField() const { return m_search; }
    PagedTable *table() const { return m_table; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PagedTable *buildTable();
    QList<RecordColumn<Product>> columns();
    void fetchProducts();
    void setProducts(QList<Product> products);
    // Shows the products whose name, lower-cased, holds text lower-cased; in order.
    void filterProducts(const QString &text);
    void refreshTable();
    void rebuild();
    void onAction(const QString &actionId, int row);
    void showImageDialog(const QString &photos);
    void openFit(qint64 productId);

    std::shared_ptr<AdjustController> m_controller;
    QList<Product> m_allProducts;
    // Each product's name in lower case, in the list's order: a keystroke
    // filters without copying every name again.
    QStringList m_lowerNames;
    QList<Product> m_filteredProducts;
    LatestAnswer m_loads;
    ProductPhotos *m_photos = nullptr;
    RecordTableModel<Product> *m_model = nullptr;
    QLineEdit *m_search = nullptr;
    PagedTable *m_table = nullptr;
};
