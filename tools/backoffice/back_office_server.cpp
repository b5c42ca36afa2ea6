/*
 * Wires every route group into one router over one state and serves it over HTTP on the loopback
 * address. Each network request is passed unchanged to handle, and its response goes out either as
 * raw file bytes with their own type or as the JSON body.
 */
#include "back_office_server.h"

#include "appointment_routes.h"
#include "auth_routes.h"
#include "cashier_routes.h"
#include "catalogue_routes.h"
#include "customer_routes.h"
#include "postal_code_routes.h"
#include "report_routes.h"
#include "sales_routes.h"
#include "stock_routes.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

namespace {

// Methods outside this list become "OTHER", which no route registers, so they get 405 or 404.
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    default: return QStringLiteral("OTHER");
    }
}

} // namespace

// m_state is declared before m_router, so it is already constructed when the router stores its
// reference.
BackOfficeServer::BackOfficeServer(QObject *parent)
    : QObject(parent)
    , m_router(m_state)
{
    // Routes are tried in registration order, so this order decides which handler wins when two
    // patterns match one path. Postal codes need no state.
    AuthRoutes::install(m_router, m_state);
    CatalogueRoutes::install(m_router, m_state);
    SalesRoutes::install(m_router, m_state);
    CashierRoutes::install(m_router, m_state);
    CustomerRoutes::install(m_router, m_state);
    PostalCodeRoutes::install(m_router);
    StockRoutes::install(m_router, m_state);
    ReportRoutes::install(m_router, m_state);
    AppointmentRoutes::install(m_router, m_state);
}

BackOfficeServer::~BackOfficeServer() = default;

QByteArray BackOfficeServer::demoData()
{
    QFile file(QStringLiteral(":/backoffice/demo_data.json"));
    // An unreadable resource gives empty bytes, which load then refuses as not a JSON object.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool BackOfficeServer::load(const QByteArray &json, QString *error)
{
    return m_state.load(json, error);
}

BackOfficeResponse BackOfficeServer::handle(const QString &method, const QUrl &url,
                                            const QList<QPair<QByteArray, QByteArray>> &headers,
                                            const QByteArray &body) const
{
    return m_router.dispatch(method, url, headers, body);
}

quint16 BackOfficeServer::listen(quint16 port)
{
    // Calling listen again drops the previous server first.
    delete m_http;
    m_http = new QHttpServer(this);
    // Every path goes through our own router, so no QHttpServer route is added.
    m_http->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        const QString method = methodName(request.method());
        const BackOfficeResponse response = handle(method, request.url(), request.headers(), request.body());
        qInfo().noquote() << method << request.url().path() << response.status;
        // A response with a content type carries a file, and its JSON body is ignored.
        if (!response.fileType.isEmpty()) {
            responder.write(response.fileBytes, response.fileType,
                            static_cast<QHttpServerResponder::StatusCode>(response.status));
            return;
        }
        responder.write(QByteArray::fromStdString(response.body.dump()), "application/json; charset=utf-8",
                        static_cast<QHttpServerResponder::StatusCode>(response.status));
    });
    m_port = m_http->listen(QHostAddress::LocalHost, port);
    // On failure the server is discarded and the port stays 0.
    if (m_port == 0) {
        delete m_http;
        m_http = nullptr;
    }
    return m_port;
}
