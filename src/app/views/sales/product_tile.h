#pragma once

#include <QFrame>

#include <optional>

#include "app/models/itens.h"

class QLabel;
class QPushButton;

namespace ItemPicker {

// One catalogue item of the item picker: name and code, price, the quantity
// with its minus and plus (not for a weighed item), the combo's details
// button and "Adicionar". A click on the tile adds as "Adicionar" does.
class ProductTile : public QFrame
{
    Q_OBJECT
public:
    ProductTile(Item item, double quantity, QWidget *parent = nullptr);

    // What an item without a stock figure counts as.
    static constexpr double kUnknownAvailable = 10.0;

    // The starting quantity of an item: one of a combo; otherwise one while
    // in stock, else none.
    static double startingQuantity(const Item &item);
    static double availableOf(const Item &item);
    // The price read as a real; none when it is absent or not a number.
    static std::optional<double> priceOf(const Item &item);
    // The name, cut to 50 characters and "..." when longer.
    static QString shortName(const QString &name);

    const Item &item() const { return m_item; }
    double quantity() const { return m_quantity; }
    bool canAdd() const;

    QPushButton *minusButton() const { return m_minus; }
    QPushButton *plusButton() const { return m_plus; }
    QPushButton *comboButton() const { return m_combo; }
    QPushButton *addButton() const { return m_add; }
    QString quantityText() const;

    void decrease();
    void increase();
    void setQuantity(double quantity);

signals:
    void quantityChanged(double quantity);
    void addRequested();
    void comboDetailsRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPushButton *iconButton(const QString &text, const QString &name, const QString &accessibleName);
    void refresh();

    Item m_item;
    double m_quantity;
    QLabel *m_quantityLabel = nullptr;
    QPushButton *m_minus = nullptr;
    QPushButton *m_plus = nullptr;
    QPushButton *m_combo = nullptr;
    QPushButton *m_add = nullptr;
};

} // namespace ItemPicker
