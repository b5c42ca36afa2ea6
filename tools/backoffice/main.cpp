/*
 * Runs the local back office. It parses the port and an optional data file, loads the data set
 * into the server and, for the built-in data only, seeds the demo past and calendar, then serves
 * requests until the event loop ends. Bad input exits with 2 and a failed listen with 1.
 */
#include "back_office_server.h"
#include "demo_appointment_history.h"
#include "demo_calendar.h"
#include "demo_history.h"
#include "demo_materials.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

// pdv-backoffice [--port N] [--data FILE]: the local back office for the demo
// and the end-to-end tests. Listens on 127.0.0.1 only.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pdv-backoffice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local back office of the PDV demo (127.0.0.1 only)"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (default 8787)."),
                                        QStringLiteral("port"), QStringLiteral("8787"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("Data set to start from (default: the built-in demo data)."),
                                        QStringLiteral("file"));
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.process(app);

    bool ok = false;
    // toUInt fails on text that is not a number or is negative. The range check then keeps the
    // cast to quint16 below from truncating.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        qCritical("Invalid port: %s", qPrintable(parser.value(portOption)));
        return 2;
    }
    // The built-in data is the starting point and is replaced only when --data is given.
    QByteArray data = BackOfficeServer::demoData();
    if (parser.isSet(dataOption)) {
        QFile file(parser.value(dataOption));
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical("Cannot read %s", qPrintable(file.fileName()));
            return 2;
        }
        data = file.readAll();
    }

    BackOfficeServer server;
    QString error;
    if (!server.load(data, &error)) {
        qCritical("Invalid data set: %s", qPrintable(error));
        return 2;
    }
    // The built-in demo also has a past: closed registers, sales and entries of the days before today.
    if (!parser.isSet(dataOption)) {
        // The seeders run after load so they add to the loaded lists. Each draws ids from nextId,
        // so this order decides which ids each kind of record receives.
        DemoHistory::seed(server.state());
        DemoAppointmentHistory::seed(server.state());
        DemoMaterials::seed(server.state());
        DemoCalendar::seed(server.state());
    }
    // A result of 0 counts as failure. The port printed afterwards comes from server.port() rather
    // than from the option.
    if (server.listen(static_cast<quint16>(port)) == 0) {
        qCritical("Cannot listen on 127.0.0.1:%u", port);
        return 1;
    }
    qInfo("Back office listening on http://127.0.0.1:%u", server.port());
    return app.exec();
}
