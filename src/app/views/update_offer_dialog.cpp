/*
 * Offers an update in a modal built on ModalDialog with two flat text buttons. "Depois" closes the
 * dialog; "Atualizar" hands the item to the updater, then closes. follow connects the updater's
 * signals, so that each updateAvailable opens a new offer through the main navigator unless the
 * previous one is still on its routes. A failed install shows a snack bar.
 */
#include "app/views/update_offer_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "app/routes/main_navigator.h"
#include "app/routes/navigator.h"
#include "app/widgets/app_style.h"
#include "platform/updater.h"

UpdateOfferDialog::UpdateOfferDialog(Updater *updater, const UpdaterItem &item, QWidget *parent)
    : ModalDialog(QStringLiteral("updateOfferDialog"), QStringLiteral("Nova versão disponível"), parent)
    , m_updater(updater)
    , m_item(item)
{
    setMinimumWidth(320);
    setMaximumWidth(560);
    titleLabel()->setObjectName(QStringLiteral("updateOfferTitle"));
    titleLabel()->setAlignment(Qt::AlignCenter);
    AppStyle::setRole(titleLabel(), QStringLiteral("title"));
    layout()->setContentsMargins(24, 24, 16, 12);
    // The offer comes unasked, over whatever the operator is doing: a key
    // meant for the screen below must not start an installation.
    setReturnPressesButtons(false);

    auto *text = addLabel(QStringLiteral("updateOfferText"), QStringLiteral("A versão %1 do Morvil PDV está disponível. Deseja atualizar agora?")
                                .arg(item.displayVersion.isEmpty() ? item.version : item.displayVersion));
    AppStyle::setRole(text, "bodyText");

    m_later = addButton(QStringLiteral("updateOfferLaterButton"), QStringLiteral("Depois"), Qt::transparent);
    m_accept = addButton(QStringLiteral("updateOfferAcceptButton"), QStringLiteral("Atualizar"), Qt::transparent);
    for (QPushButton *button : {m_later, m_accept}) {
        button->setFlat(true);
        AppStyle::setRole(button, QStringLiteral("textButton"));
    }
    connect(m_later, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(m_accept, &QPushButton::clicked, this, &UpdateOfferDialog::install);
}

void UpdateOfferDialog::install()
{
    // The download outlives this dialog; the updater reports how it ended.
    if (m_updater)
        m_updater->installUpdate(m_item);
    closeDialog();
}

void UpdateOfferDialog::follow(Updater &updater)
{
    // Shared so that every call of the lambda sees the same pointer; the QPointer turns null once
    // the dialog is deleted.
    auto offer = std::make_shared<QPointer<UpdateOfferDialog>>();
    // Both connections use the updater as context, so they end when it does.
    QObject::connect(&updater, &Updater::updateAvailable, &updater, [&updater, offer](const UpdaterItem &item) {
        Navigator *navigator = mainNavigator();
        // An offer answered is off the routes at once, though deleted a little later.
        if (!navigator || (*offer && navigator->indexOfRoute(*offer) >= 0))
            return;
        *offer = new UpdateOfferDialog(&updater, item);
        navigator->showDialog(*offer, false);
    });
    QObject::connect(&updater, &Updater::installFinished, &updater, [](bool installed) {
        Navigator *navigator = mainNavigator();
        // Only a failure is reported, and only when a main navigator exists.
        if (navigator && !installed)
            navigator->showSnackBar(QStringLiteral("Não foi possível instalar a atualização."));
    });
}
