#pragma once

#include <QAccessible>
#include <QHash>
#include <QListView>

#include "app/views/sales/customer_card_delegate.h"

class CustomerResultsModel;
class QAction;

// The found customers as painted cards, one per row of the model. The cards
// take the focus one at a time (the arrows move it); Space, Return and Enter
// pick the current one and F2 ("Editar Cliente") edits it. Assistive tools
// read each card as a list entry named by its customer, with a press that
// picks it and an action that edits it.
class CustomerResultsView : public QListView
{
    Q_OBJECT
public:
    explicit CustomerResultsView(CustomerResultsModel *model, QWidget *parent = nullptr);
    ~CustomerResultsView() override;

    CustomerResultsModel *resultsModel() const { return m_model; }
    CustomerCardDelegate *cardDelegate() const { return m_delegate; }
    QAction *editAction() const { return m_edit; }
    // Where the parts of a row's card are drawn, in the viewport's coordinates.
    CustomerCardDelegate::CardLayout cardLayout(int row) const;

    void choose(int row);
    void requestEdit(int row);
    // The accessible entry of a row's card, made when first asked for.
    QAccessible::Id accessibleCardId(int row);

signals:
    void chosen(int row);
    void editRequested(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void forgetAccessibleCards();

    CustomerResultsModel *m_model = nullptr;
    CustomerCardDelegate *m_delegate = nullptr;
    QAction *m_edit = nullptr;
    QHash<int, QAccessible::Id> m_accessibleCards;
};
