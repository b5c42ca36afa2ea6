#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include "app/widgets/row_action.h"

class QAbstractItemView;

// Paints the row actions a cell offers as small buttons beside its text and
// turns a click on one into triggered(); paints a cell with a badge colour
// as a badge. One delegate serves every column of a view: cells without
// actions or badge are drawn as usual.
class RowActionsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kButtonSize = 32;
    static constexpr int kSpacing = 4;
    // Between a cell's text and its trailing icons, and between those icons.
    static constexpr int kIconSpacing = 5;

    // view: the view it paints for (its parent too).
    RowActionsDelegate(QList<RowAction> actions, QAbstractItemView *view);

    const QList<RowAction> &actions() const { return m_actions; }
    // Where action's button is painted in the cell of index, in the view's
    // viewport; empty when that cell does not offer it.
    QRect actionRect(const QModelIndex &index, const QString &actionId) const;
    // The action whose button lies under point (viewport coordinates) in the cell of index, or "".
    QString actionAt(const QModelIndex &index, const QPoint &point) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

signals:
    void triggered(const QString &actionId, int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placed {
        const RowAction *action;
        QRect rect;
    };
    // The buttons of the cell at rect, and the room left for its text.
    QList<Placed> layout(const QRect &rect, const QModelIndex &index, QRect *textRect = nullptr) const;
    QList<const RowAction *> offered(const QModelIndex &index) const;
    void paintButton(QPainter *painter, const Placed &placed, const QStyleOptionViewItem &option, bool hovered,
                     bool pressed) const;
    void paintBadge(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                    const QColor &fill) const;
    // Paints the trailing icons after text set in textRect; returns the room left for the text.
    QRect paintTrailingIcons(QPainter *painter, const QStyleOptionViewItem &option, const QRect &textRect,
                             const QVariantList &icons) const;
    void setHovered(const QModelIndex &index, const QString &actionId);

    QList<RowAction> m_actions;
    QAbstractItemView *m_view;
    QPersistentModelIndex m_hoveredIndex;
    QString m_hovered;
    QPersistentModelIndex m_pressedIndex;
    QString m_pressed;
};
