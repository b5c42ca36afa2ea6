#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/widgets/modal_dialog.h"

class AdjustController;
class QLabel;

// "Novo Ajuste": a whole quantity of one item that enters or leaves the
// stock, with a reason. "SALVAR" sends it and leaves the dialog inert until
// the server answers: on success the success card opens, the dialog closes
// itself a second later and calls onSaved; on failure the error dialog opens
// over it, still filled in.
class Fit : public ModalDialog
{
    Q_OBJECT
public:
    Fit(qint64 itemId, std::function<void()> onSaved, QWidget *parent = nullptr);
    ~Fit() override;

    // Whether the adjustment is an entry ("Entrada") rather than an exit.
    bool isEntry() const { return m_entry; }

    // Keeps the digits, commas and points of text, in order.
    static QString quantityCharacters(const QString &text);

private:
    QWidget *buildQuantityRow();
    void chooseOperation(bool entry);
    void refreshOperation();
    void filterQuantity(const QString &text);
    // The quantity when every field holds a valid value; shows the messages.
    std::optional<qint64> validate();
    void save();
    void saved();
    void failed();

    qint64 m_itemId;
    std::function<void()> m_onSaved;
    std::shared_ptr<AdjustController> m_controller;
    bool m_entry = true;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_reason = nullptr;
    QPushButton *m_entryButton = nullptr;
    QPushButton *m_exitButton = nullptr;
};
