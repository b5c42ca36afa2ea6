#pragma once

#include <QList>

#include "app/models/position_cashier.h"
#include "app/widgets/modal_dialog.h"

class QBoxLayout;
class QLabel;

// The figures of one past register as the server computed them: its opening
// and closing on the left, its operations and sales per payment method on the
// right. It shows the position it was given and never refreshes; a figure that
// cannot be read shows "R$ -" and a missing time "-".
class CashierDetailsModal : public ModalDialog
{
    Q_OBJECT
public:
    explicit CashierDetailsModal(QList<PositionCashier> positions, QWidget *parent = nullptr);

    // "dd/MM/yyyy HH:mm" of an ISO-8601 text, date and hour of the same
    // instant (a text with an offset taken in UTC); "-" when absent or unreadable.
    static QString dateHourText(const std::optional<QString> &isoText);
    // "R$ " and the amount in the pt_BR pattern without symbol; "R$ -" when unreadable.
    static QString amountOrDash(const std::optional<QString> &amount);

private:
    void buildOpening(QBoxLayout *column, const PositionCashier &position);
    void buildOperations(QBoxLayout *column, const PositionCashier &position);
    QLabel *label(const QString &objectName, const QString &text, int pixelSize, bool bold);
    QWidget *figureLine(const QString &objectName, const QString &name, const QString &value, int pixelSize,
                        const QColor &colour = {});

    QList<PositionCashier> m_positions;
};
