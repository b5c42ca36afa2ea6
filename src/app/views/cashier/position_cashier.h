#pragma once

#include <QList>

#include <memory>
#include <optional>

#include "app/models/check_cashier.h"
#include "app/models/position_cashier.h"
#include "app/widgets/modal_dialog.h"

class CashierController;
class QBoxLayout;
class QPushButton;
class QScrollArea;

// The position of the open register as the server computed it, and the way
// to its start amount, entries, sales and closing. It shows the figures it
// was given and never refreshes; an amount it cannot read shows "-" and the
// action that would use it is offered disabled.
class PositionModal : public ModalDialog
{
    Q_OBJECT
public:
    PositionModal(QList<PositionCashier> position, QList<CheckCashier> check, QWidget *parent = nullptr);
    ~PositionModal() override;

    // "R$" and the amount in the pt_BR pattern without symbol; "-" for a text
    // that is missing or not a number.
    static QString amountText(const std::optional<QString> &amount);

protected:
    void fittedToWindow(const QSize &window) override;

private:
    void buildFigures(QBoxLayout *column);
    QPushButton *buildStartAmountLine();
    void addSeparatorGroup(QBoxLayout *column);
    void openStartAmount();
    void openEntries();
    void openSales();
    void openClosing();
    void refresh();

    QList<PositionCashier> m_positionCheck;
    QList<CheckCashier> m_cashierSale;
    std::optional<qint64> m_cashierId;
    std::optional<double> m_startAmount;
    std::optional<double> m_closing;
    std::shared_ptr<CashierController> m_controller;
    QWidget *m_column = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_salesButton = nullptr;
};
