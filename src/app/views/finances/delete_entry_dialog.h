#pragma once

#include <QtGlobal>

#include <memory>

#include "app/widgets/modal_dialog.h"

class EntriesController;

// Asks before a finance entry is deleted. "OK" sends the deletion and is
// inert until it answers; the dialog stays open either way, so a later "OK"
// sends it again.
class DeleteEntryDialog : public ModalDialog
{
    Q_OBJECT
public:
    explicit DeleteEntryDialog(qint64 entryId, QWidget *parent = nullptr);
    ~DeleteEntryDialog() override;

    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void fittedToWindow(const QSize &window) override;

private:
    void confirm();
    void refresh();

    qint64 m_entryId;
    std::shared_ptr<EntriesController> m_controller;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
