/*
 * Builds the footer bar and keeps its labels current. A one-second timer re-reads the local time,
 * formatted to the minute, and redraws. Connectivity reports only update m_isConnectedToWifi,
 * which appears at the next redraw. Session changes re-read the operator and unit names and redraw
 * at once. refresh writes every label from these fields and notifies DialogOverlay only when the
 * clock or the connectivity text actually changed.
 */
#include "app/views/footer.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include "app/routes/dialog_overlay.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/plain_text.h"
#include "platform/settings.h"
#include "services/connectivity_stream.h"
#include "services/session.h"

namespace {

// All footer labels are PlainText labels, told apart only by object name.
QLabel *footerLabel(const QString &name, QWidget *parent)
{
    auto *label = PlainText::label(parent);
    label->setObjectName(name);
    return label;
}

QLabel *separator(QWidget *parent)
{
    return new QLabel(QStringLiteral("|"), parent);
}

} // namespace

CustomFooter::CustomFooter(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("footer"));
    AppStyle::setRole(this, "footer");
    setFixedHeight(32);

    m_operator = footerLabel(QStringLiteral("footerOperator"), this);
    m_unit = footerLabel(QStringLiteral("footerUnit"), this);
    m_connectivityIcon = footerLabel(QStringLiteral("footerConnectivityIcon"), this);
    m_connectivityIcon->setAccessibleName(QStringLiteral("Conexão"));
    m_connectivity = footerLabel(QStringLiteral("footerConnectivity"), this);
    m_version = footerLabel(QStringLiteral("footerVersion"), this);
    m_clock = footerLabel(QStringLiteral("footerClock"), this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(6);
    // The leading stretch pushes every label to the right edge. Each label gets a "|" before it,
    // and the connectivity text follows its icon with no separator between them.
    layout->addStretch();
    for (QLabel *item : {m_operator, m_unit, m_connectivityIcon, m_version, m_clock}) {
        layout->addWidget(separator(this));
        layout->addWidget(item);
        if (item == m_connectivityIcon)
            layout->addWidget(m_connectivity);
    }

    m_formattedDate = now();
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_formattedDate = now();
        refresh();
    });
    m_timer->start();

    auto *connectivity = new ConnectivityStream(this);
    m_isConnectedToWifi = connectivity->isOnline();
    // No redraw here: the new state appears at the next tick, at most about a second later.
    connect(connectivity, &ConnectivityStream::reported, this, [this](bool online) { m_isConnectedToWifi = online; });

    // The clock ticks every second; the sign-in data is read only when it changes.
    connect(&Session::instance(), &Session::changed, this, [this] {
        readSession();
        refresh();
    });
    readSession();
    refresh();
}

void CustomFooter::readSession()
{
    const Session &session = Session::instance();
    m_operatorName = session.operatorName();
    m_unitName = session.unitName();
}

void CustomFooter::refresh()
{
    // The texts shown before this redraw, kept to tell whether anything visible changed.
    const QString shownClock = m_clock->text();
    const QString shownConnectivity = m_connectivity->text();
    m_operator->setText(QStringLiteral("Usuário: ") + m_operatorName);
    m_unit->setText(QStringLiteral("Unidade: ") + m_unitName);
    const bool online = m_isConnectedToWifi;
    m_connectivityIcon->setPixmap(
        Icons::pixmap(online ? Icons::Glyph::Wifi : Icons::Glyph::WifiOff, AppTheme::darkGrey(), 18));
    m_connectivity->setText(online ? QStringLiteral("Online") : QStringLiteral("Ofline"));
    m_connectivityIcon->setAccessibleDescription(m_connectivity->text());
    m_version->setText(QStringLiteral("Versão: ") + Settings::instance().version);
    m_clock->setText(m_formattedDate);
    // The clock is refreshed every second but changes once a minute.
    if (m_clock->text() != shownClock || m_connectivity->text() != shownConnectivity)
        DialogOverlay::beneathChanged(this);
}

// Day, month and year, then hours and minutes; with no seconds, the text changes only when the
// minute does.
QString CustomFooter::now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}
