#pragma once

#include <QString>
#include <QStringList>

// The build settings, readable at run time. Tests may change the values of
// the one instance (and restore them with reset()).
class Settings
{
public:
    QString apiBaseUrl;
    QString updateFeedUrl;
    QString updatePublicKey;
    QString printerQueue;
    QString satLibDirProduction;
    QString satLibDirTest;
    QString defaultProductImage;
    QString cepBaseUrl;
    // The e-mail completion texts ("@" and a mail domain), in the order shown.
    QStringList emailCompletions;
    int escposCodeTable = 16;
    QString satSoftwareHouseCnpj;
    QString satTestSoftwareHouseCnpj;
    QString satTestSignAc;
    QString satTestEmitterCnpj;
    QString satTestEmitterIe;
    QString version;

    static Settings &instance();
    // Back to the values the build wrote.
    void reset();

private:
    Settings();
};
