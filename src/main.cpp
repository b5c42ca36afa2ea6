/*
 * Starts the application: the local time zone is read before QApplication exists, the name and
 * version are set and MorvilPDV configures the app. The updater is set up next, and its failures
 * are only logged, so they never stop start-up. Then the main window is shown, with the update
 * offer dialog following the updater, and the event loop runs until it returns.
 */
#include <QApplication>

#include <exception>

#include "app/views/morvil_pdv.h"
#include "app/views/update_offer_dialog.h"
#include "platform/local_date_time.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/updater.h"

namespace {

// The updater only ever helps: whatever goes wrong with it is logged and the
// application starts all the same.
void configureUpdater(Updater &updater)
{
    try {
        updater.setFeedURL(Settings::instance().updateFeedUrl);
        updater.checkForUpdates(true);
        updater.setScheduledCheckInterval(3600);
    } catch (const std::exception &error) {
        Log::error(QStringLiteral("Updater unavailable: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        Log::error(QStringLiteral("Updater unavailable"));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    LocalDateTime::readZoneOnce();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Morvil"));
    QCoreApplication::setApplicationVersion(Settings::instance().version);
    MorvilPDV::configure(app);

    Updater updater;
    configureUpdater(updater);

    MorvilPDV window;
    UpdateOfferDialog::follow(updater);
    window.show();
    return app.exec();
}
