#pragma once

#include <QList>

#include "app/models/appointments.h"
#include "app/widgets/modal_dialog.h"

// "Informações do Histórico": one row per recorded change of an appointment,
// in the server's order: the change's text (the server's HTML, sanitised),
// who made it and when, and a divider.
class HistoryModal : public ModalDialog
{
    Q_OBJECT
public:
    explicit HistoryModal(QList<AppoitmentModel> history, QWidget *parent = nullptr);

private:
    QWidget *buildRow(const AppoitmentModel &entry, int index);
};
