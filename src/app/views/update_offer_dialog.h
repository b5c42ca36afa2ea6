#pragma once

#include <QPointer>

#include "app/widgets/modal_dialog.h"

#include "platform/updater_item.h"

class QPushButton;
class Updater;

// Offers a newer version to the operator: "Atualizar" downloads, verifies
// and installs it; "Depois" leaves it for the next check.
class UpdateOfferDialog : public ModalDialog
{
    Q_OBJECT
public:
    UpdateOfferDialog(Updater *updater, const UpdaterItem &item, QWidget *parent = nullptr);

    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *laterButton() const { return m_later; }

    // From now on every update the updater finds is offered over the main
    // window's routes, one offer at a time.
    static void follow(Updater &updater);

private:
    void install();

    QPointer<Updater> m_updater;
    UpdaterItem m_item;
    QPushButton *m_accept = nullptr;
    QPushButton *m_later = nullptr;
};
