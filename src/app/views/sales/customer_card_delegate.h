#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints a found customer as a card: the name, a line with the tax id, the
// first e-mail and the first phone (each with its icon, only when there is
// one) and the "Editar Cliente" button at the right. A click on the button
// asks to edit the customer; a click anywhere else on the card picks it.
class CustomerCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;
    static constexpr QSize kEditButtonSize{140, 38};
    static inline const QString kEditText = QStringLiteral("Editar Cliente");

    // Where each part of a card goes; a detail is there only when it has a text.
    struct Detail {
        int role = 0;
        QString text;
        QRect icon;
        QRect textRect;
    };
    struct CardLayout {
        QRect card;
        QRect name;
        QRect editButton;
        QList<Detail> details;
    };

    explicit CustomerCardDelegate(QObject *parent = nullptr);

    CardLayout cardLayout(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void chosen(const QModelIndex &index);
    void editRequested(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QPixmap iconFor(int role) const;
    // The heights of a name and of a line of details in the cards of a font,
    // worked out once per font: every row asks for its size.
    struct Heights {
        int name = 0;
        int line = 0;
    };
    Heights heightsFor(const QFont &font) const;

    QPixmap m_taxIdIcon;
    QPixmap m_emailIcon;
    QPixmap m_phoneIcon;
    // The card a press began on, and whether on its button.
    QPersistentModelIndex m_pressed;
    bool m_pressedOnButton = false;
    mutable QFont m_heightsFont;
    mutable Heights m_heights;
};
