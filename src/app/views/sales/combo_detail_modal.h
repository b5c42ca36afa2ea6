#pragma once

#include "app/models/itens.h"
#include "app/widgets/modal_dialog.h"

class QPushButton;

// Lists the components of a combo: name, quantity and value of each, in the
// order of the combo's items. Reports nothing.
class ComboDetailModal : public ModalDialog
{
    Q_OBJECT
public:
    explicit ComboDetailModal(Item item, QWidget *parent = nullptr);

    const Item &item() const { return m_item; }
    QPushButton *closeButton() const { return m_close; }

private:
    QWidget *componentBlock(const ComboComponent &component, int index);

    Item m_item;
    QPushButton *m_close = nullptr;
};
