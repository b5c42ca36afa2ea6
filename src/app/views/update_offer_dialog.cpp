#include "app/views/update_offer_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "app/routes/navigator.h"
#include "platform/updater.h"

UpdateOfferDialog::UpdateOfferDialog(Updater *updater, const UpdaterItem &item, QWidget *parent)
    : QWidget(parent)
    , m_updater(updater)
    , m_item(item)
{
    setObjectName(QStringLiteral("updateOfferDialog"));
    setWindowTitle(QStringLiteral("Nova versão disponível"));
    setMinimumWidth(320);
    setMaximumWidth(560);

    auto *title = new QLabel(QStringLiteral("Nova versão disponível"), this);
    title->setObjectName(QStringLiteral("updateOfferTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setProperty("role", "title");

    auto *text = new QLabel(QStringLiteral("A versão %1 do Morvil PDV está disponível. Deseja atualizar agora?")
                                .arg(item.displayVersion.isEmpty() ? item.version : item.displayVersion),
                            this);
    text->setObjectName(QStringLiteral("updateOfferText"));
    text->setWordWrap(true);
    text->setProperty("role", "bodyText");

    m_later = new QPushButton(QStringLiteral("Depois"), this);
    m_later->setObjectName(QStringLiteral("updateOfferLaterButton"));
    m_accept = new QPushButton(QStringLiteral("Atualizar"), this);
    m_accept->setObjectName(QStringLiteral("updateOfferAcceptButton"));
    for (QPushButton *button : {m_later, m_accept}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("role", "textButton");
    }
    connect(m_later, &QPushButton::clicked, this, &UpdateOfferDialog::later);
    connect(m_accept, &QPushButton::clicked, this, &UpdateOfferDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_later);
    buttons->addWidget(m_accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

void UpdateOfferDialog::accept()
{
    // The download outlives this dialog; the updater reports how it ended.
    if (m_updater)
        m_updater->installUpdate(m_item);
    if (Navigator *navigator = Navigator::instance())
        navigator->close(this);
}

void UpdateOfferDialog::later()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->close(this);
}

void UpdateOfferDialog::follow(Updater &updater)
{
    auto offer = std::make_shared<QPointer<UpdateOfferDialog>>();
    QObject::connect(&updater, &Updater::updateAvailable, &updater, [&updater, offer](const UpdaterItem &item) {
        Navigator *navigator = Navigator::instance();
        // An offer answered is off the routes at once, though deleted a little later.
        if (!navigator || (*offer && navigator->indexOfRoute(*offer) >= 0))
            return;
        *offer = new UpdateOfferDialog(&updater, item);
        navigator->showDialog(*offer, false);
    });
    QObject::connect(&updater, &Updater::installFinished, &updater, [](bool installed) {
        Navigator *navigator = Navigator::instance();
        if (navigator && !installed)
            navigator->showSnackBar(QStringLiteral("Não foi possível instalar a atualização."));
    });
}
