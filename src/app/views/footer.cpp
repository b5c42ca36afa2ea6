#include "app/views/footer.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include "app/controllers/application_controller.h"
#include "app/widgets/icons.h"
#include "platform/local_store.h"
#include "services/connectivity_stream.h"
#include "services/store_policy.h"

namespace {

QLabel *footerLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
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
    setStyleSheet(QStringLiteral("QFrame#footer { background: #eeeeee; border-top: 1px solid #dddddd; }"
                                 "QLabel { font-size: 13px; color: #212121; }"));
    setFixedHeight(32);

    m_operator = footerLabel(QStringLiteral("footerOperator"), this);
    m_unit = footerLabel(QStringLiteral("footerUnit"), this);
    m_connectivityIcon = footerLabel(QStringLiteral("footerConnectivityIcon"), this);
    m_connectivity = footerLabel(QStringLiteral("footerConnectivity"), this);
    m_version = footerLabel(QStringLiteral("footerVersion"), this);
    m_clock = footerLabel(QStringLiteral("footerClock"), this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(6);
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
    connect(connectivity, &ConnectivityStream::reported, this, [this](bool online) { m_isConnectedToWifi = online; });

    refresh();
}

QString CustomFooter::unitName()
{
    ApplicationController application;
    const std::optional<qint64> companyId = application.getCompanyId();
    if (!companyId)
        return QString();
    for (const Company &company : application.getCompanies()) {
        if (company.id == companyId)
            return company.name.value_or(QStringLiteral("null"));
    }
    return QString();
}

void CustomFooter::refresh()
{
    const Json name = StorePolicy::store().read(QStringLiteral("operatorName"));
    const QString operatorName = name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString();
    m_operator->setText(QStringLiteral("Usuário: ") + operatorName);
    m_unit->setText(QStringLiteral("Unidade: ") + unitName());
    const bool online = m_isConnectedToWifi;
    m_connectivityIcon->setPixmap(
        Icons::pixmap(online ? Icons::Glyph::Wifi : Icons::Glyph::WifiOff, QColor(0x21, 0x21, 0x21), 18));
    m_connectivity->setText(online ? QStringLiteral("Online") : QStringLiteral("Ofline"));
    m_version->setText(QStringLiteral("Versão: 2.0"));
    m_clock->setText(m_formattedDate);
}

QString CustomFooter::now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}
