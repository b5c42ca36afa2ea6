#pragma once

#include <memory>
#include <optional>

#include "app/widgets/modal_dialog.h"

class EntriesController;

// A withdrawal ("D", "Sangria") or a complement ("C", "Complemento") of the
// open register: one amount. "Realizar" sends it and closes every dialog
// back to the home shell, where its outcome is shown.
class SangriaModal : public ModalDialog
{
    Q_OBJECT
public:
    SangriaModal(std::optional<qint64> categoryId, QString operation, const QString &title,
                 QWidget *parent = nullptr);
    ~SangriaModal() override;

    QLineEdit *amountField() const { return m_amount; }

private:
    void realize();

    std::optional<qint64> m_categoryId;
    QString m_operation;
    std::shared_ptr<EntriesController> m_controller;
    QLineEdit *m_amount = nullptr;
};
