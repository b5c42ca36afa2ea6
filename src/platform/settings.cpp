/*
 * Keeps one process-wide Settings whose fields start from the constants the build wrote.
 * instance() creates it on first use, and the constructor fills it through reset(). So reset()
 * both sets the initial values and lets a test put back the build values after changing fields.
 */
#include "platform/settings.h"

#include "build_settings.h"

Settings::Settings()
{
    reset();
}

Settings &Settings::instance()
{
    // A function-local static, so it is built once, on the first call, and the same object is
    // shared by every caller.
    static Settings settings;
    return settings;
}

void Settings::reset()
{
    apiBaseUrl = QStringLiteral(PDV_API_BASE_URL);
    updateFeedUrl = QStringLiteral(PDV_UPDATE_FEED_URL);
    updatePublicKey = QStringLiteral(PDV_UPDATE_PUBLIC_KEY);
    printerQueue = QStringLiteral(PDV_PRINTER_QUEUE);
    satLibDirProduction = QStringLiteral(PDV_SAT_LIB_DIR_PRODUCTION);
    satLibDirTest = QStringLiteral(PDV_SAT_LIB_DIR_TEST);
    defaultProductImage = QStringLiteral(PDV_DEFAULT_PRODUCT_IMAGE);
    cepBaseUrl = QStringLiteral(PDV_CEP_BASE_URL);
    // The build text is one ';'-separated string, and empty pieces are dropped: "x;;y;" gives the
    // two entries "x" and "y".
    emailCompletions = QStringLiteral(PDV_EMAIL_COMPLETIONS).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    escposCodeTable = PDV_ESCPOS_CODE_TABLE;
    satSoftwareHouseCnpj = QStringLiteral(PDV_SAT_SOFTWARE_HOUSE_CNPJ);
    satTestSoftwareHouseCnpj = QStringLiteral(PDV_SAT_TEST_SOFTWARE_HOUSE_CNPJ);
    satTestSignAc = QStringLiteral(PDV_SAT_TEST_SIGN_AC);
    satTestEmitterCnpj = QStringLiteral(PDV_SAT_TEST_EMITTER_CNPJ);
    satTestEmitterIe = QStringLiteral(PDV_SAT_TEST_EMITTER_IE);
    version = QStringLiteral(PDV_VERSION);
}
