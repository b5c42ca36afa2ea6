#pragma once

#include <QPushButton>

#include <functional>

class NetworkImage;
class QLabel;

// A catalogue card of the counter: the photo filling the card, and over it
// the name cut to 15 characters and "..." (fewer where the card is too
// narrow for them), the price and the availability.
// Pressing it (click, Space or Enter) calls the tap action with its quantity.
class CardItem : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 120;
    static constexpr int kNameLimit = 15;

    CardItem(const QString &name, const QString &availabilityText, const QString &photo, double quantity,
             double amount, std::function<void(double)> onTap, QWidget *parent = nullptr);

    // The name as the card shows it: always followed by "...".
    static QString shortName(const QString &name);

    // The name's text, shortName(name); shownNameText() is what fits the card.
    QString nameText() const { return m_nameText; }
    QString shownNameText() const;
    QString priceText() const;
    QString availabilityText() const;
    double quantity() const { return m_quantity; }
    NetworkImage *photo() const { return m_photo; }
    // Drawn at half opacity.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *addText(const QString &objectName, const QString &text, int pixelSize, bool bold);
    void fitName();

    double m_quantity;
    std::function<void(double)> m_onTap;
    QString m_nameText;
    NetworkImage *m_photo = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_availability = nullptr;
    bool m_dimmed = false;
};
