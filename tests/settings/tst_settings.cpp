/*
 * Checks that the Settings singleton starts with its default printer queue and code table, and
 * that reset() puts a changed queue back to that default.
 */
#include <QtTest>

#include "platform/settings.h"
#include "support/test_registry.h"

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void overrideAndReset()
    {
        Settings &settings = Settings::instance();
        QCOMPARE(settings.printerQueue, QStringLiteral("PRINTER_MORVIL"));
        QCOMPARE(settings.escposCodeTable, 16);
        settings.printerQueue = QStringLiteral("OTHER");
        settings.reset();
        QCOMPARE(settings.printerQueue, QStringLiteral("PRINTER_MORVIL"));
    }
};

PDV_TEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
