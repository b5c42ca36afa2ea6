/*
 * Builds the main window, which pushes the initial route's page onto its navigator, and sets the
 * application's theme, default locale and the toolkit's pt_BR translation.
 */
#include "app/views/morvil_pdv.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/routes/app_pages.h"
#include "app/routes/navigator.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "platform/log.h"

MorvilPDV::MorvilPDV(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Morvil"));
    // The style is applied before the navigator and its first page are created.
    AppStyle::apply(*this);
    m_navigator = new Navigator(this);
    m_navigator->push(AppPages::build(AppPages::initialRoute()));
}

MorvilPDV::~MorvilPDV() = default;

QSize MorvilPDV::sizeHint() const
{
    // This is only the preferred size; the window can still be resized.
    return QSize(1280, 720);
}

bool MorvilPDV::configure(QApplication &app)
{
    AppTheme::apply(app);

    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);

    // Remembers the installed translator across calls. A second configure reapplies theme and
    // locale but doesn't load or install another translator.
    static QTranslator *toolkit = nullptr;
    if (toolkit)
        return true;
    auto *translator = new QTranslator(&app);
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    // Qt's own translations folder is tried before a translations folder beside the executable;
    // the first one that loads is installed.
    for (const QString &folder : folders) {
        if (translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            toolkit = translator;
            return true;
        }
    }
    // Nothing was installed, so the translator is freed and a later call will search again.
    delete translator;
    Log::warning(QStringLiteral("The toolkit's pt_BR translation was not found"));
    return false;
}
