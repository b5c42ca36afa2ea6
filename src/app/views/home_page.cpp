/*
 * Builds the home shell: an app bar in the company's colour, a body that holds one section widget
 * at a time, the footer, and a drawer with a scrim behind it. Drawer choices go to onItemTapped,
 * which swaps the section through Routes::section and rebuilds the drawer with the current
 * connectivity flag and selection. A press on the scrim closes the drawer through the event
 * filter, and resizeEvent keeps both sized to the page. Sign-out replaces all navigation with the
 * sign-in route and resets the window to a centred 800 by 800.
 */
#include "app/views/home_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/views/footer.h"
#include "app/views/home_drawer.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/network_image.h"
#include "services/connectivity_stream.h"
#include "services/session.h"

namespace {

constexpr int kLogoHeight = 50; // 50.4 logical pixels

// Converts a 0–255 sRGB channel to linear light. For example, 128 gives c ≈ 0.502, which is above
// 0.03928, so the result is ((0.502+0.055)/1.055)^2.4 ≈ 0.216.
double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
}

} // namespace

HomePage::HomePage(int sectionIndex, QWidget *parent)
    : QWidget(parent)
    , m_sectionIndex(sectionIndex)
    , m_selectedIndex(sectionIndex)
{
    setObjectName(QStringLiteral("homePage"));

    auto *connectivity = new ConnectivityStream(this);
    m_isConnectedToWifi = connectivity->isOnline();
    // The flag follows connectivity reports, but the drawer only picks it up at its next rebuild,
    // which happens on a tap.
    connect(connectivity, &ConnectivityStream::reported, this, [this](bool online) { m_isConnectedToWifi = online; });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_body, 1);
    m_footer = new CustomFooter(this);
    layout->addWidget(m_footer);

    m_scrim = new QWidget(this);
    m_scrim->setObjectName(QStringLiteral("drawerScrim"));
    m_scrim->setAttribute(Qt::WA_StyledBackground);
    AppStyle::setRole(m_scrim, "scrim");
    m_scrim->installEventFilter(this);
    m_scrim->hide();
    m_drawer = new HomeDrawer(this);
    m_drawer->hide();
    m_drawer->rebuild(m_isConnectedToWifi, m_selectedIndex);
    // The tapped section is shown and the drawer rebuilt before the drawer closes.
    connect(m_drawer, &HomeDrawer::sectionChosen, this, [this](int index) {
        onItemTapped(index);
        closeDrawer();
    });
    connect(m_drawer, &HomeDrawer::changePasswordChosen, this, &HomePage::openChangePassword);
    connect(m_drawer, &HomeDrawer::signOutChosen, this, &HomePage::signOut);

    showSection(m_selectedIndex);
}

HomePage::~HomePage() = default;

bool HomePage::isDrawerOpen() const
{
    // isVisibleTo(this) judges the drawer relative to the page, so the answer is the same whether
    // or not the page itself is shown.
    return m_drawer->isVisibleTo(this);
}

void HomePage::openDrawer()
{
    // Sized before showing, with the scrim raised before the drawer so the drawer ends up on top
    // of it.
    placeDrawer();
    m_scrim->show();
    m_scrim->raise();
    m_drawer->show();
    m_drawer->raise();
}

void HomePage::closeDrawer()
{
    m_drawer->hide();
    m_scrim->hide();
}

void HomePage::onItemTapped(int index)
{
    // Tapping the current section keeps its widget. The drawer is rebuilt in both cases, so any
    // tap also refreshes its online state.
    if (index != m_selectedIndex)
        showSection(index);
    m_selectedIndex = index;
    m_drawer->rebuild(m_isConnectedToWifi, m_selectedIndex);
}

void HomePage::signOut()
{
    QWidget *window = this->window();
    // showNormal first leaves a maximized or full-screen state, so the resize below applies to a
    // normal window.
    window->showNormal();
    // The sign-in screen first: the shell's own minimum width would hold the
    // window wider than the sign-in size.
    if (Navigator *navigator = navigatorOf(this))
        navigator->replaceAll(Routes::login());
    // frameGeometry includes the window frame, so centring it and moving its top-left corner
    // places the whole window, frame included, in the middle of the screen's available area.
    window->resize(800, 800);
    if (QScreen *screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QColor HomePage::getPrimaryColor()
{
    // Only "#" followed by exactly six hex digits is accepted; a missing company, a missing colour
    // or any other form falls back to AppTheme::primary().
    static const QRegularExpression form(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    const std::optional<Company> company = Session::instance().company();
    const QString text = company ? company->primaryColor().value_or(QString()) : QString();
    if (!form.match(text).hasMatch())
        return AppTheme::primary();
    QString hex = text;
    // The "#" becomes an opaque alpha byte: "#1A2B3C" turns into "ff1A2B3C", which reads as
    // 0xff1a2b3c.
    hex.replace(QLatin1Char('#'), QStringLiteral("ff"));
    return QColor::fromRgba(hex.toUInt(nullptr, 16));
}

QColor HomePage::detectLightOrDark(const QColor &color)
{
    const double luminance = 0.2126 * linear(color.red()) + 0.7152 * linear(color.green())
                             + 0.0722 * linear(color.blue());
    // Relative luminance of the linearised channels. Above 0.179 the icons are black, otherwise
    // white: white gives 1.0 and black icons, pure blue (0,0,255) gives 0.0722 and white icons,
    // and pure green gives 0.7152 and black icons.
    return luminance > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

void HomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scrim and drawer are resized on every page resize, open or not, so they already fit when
    // opened.
    placeDrawer();
}

bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrim && event->type() == QEvent::MouseButtonPress) {
        closeDrawer();
        // The press is consumed, so the scrim itself never receives it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QFrame *HomePage::buildAppBar()
{
    const QColor background = getPrimaryColor();
    // Both colours are read once, when the page is built.
    const QColor iconColor = detectLightOrDark(background);
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("homeAppBar"));
    bar->setProperty("backgroundColor", background);
    // The company's colour: a palette, since a style sheet cannot carry it. Set
    // before the role, whose polish would otherwise put back the palette it found.
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, background);
    bar->setPalette(barPalette);
    AppStyle::setRole(bar, "appBar");
    bar->setFixedHeight(64);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);

    QToolButton *menu = appBarButton(QStringLiteral("drawerButton"), int(Icons::Glyph::Menu), iconColor,
                                     QStringLiteral("Menu"), QStringLiteral("Abrir menu"));
    connect(menu, &QToolButton::clicked, this, &HomePage::openDrawer);
    layout->addWidget(menu);
    layout->addSpacing(16);
    layout->addWidget(logoImage());
    layout->addStretch();

    QToolButton *exit = appBarButton(QStringLiteral("signOutButton"), int(Icons::Glyph::Exit), iconColor,
                                     QStringLiteral("Sair"), QStringLiteral("Sair"));
    connect(exit, &QToolButton::clicked, this, &HomePage::signOut);
    QToolButton *minimize = appBarButton(QStringLiteral("minimizeButton"), int(Icons::Glyph::Minimize),
                                         iconColor, QStringLiteral("Minimizar"), QStringLiteral("Minimizar"));
    connect(minimize, &QToolButton::clicked, this, [this] { window()->showMinimized(); });
    QToolButton *close = appBarButton(QStringLiteral("closeWindowButton"), int(Icons::Glyph::Close), iconColor,
                                      QStringLiteral("Fechar"), QStringLiteral("Fechar"));
    connect(close, &QToolButton::clicked, this, [this] { window()->close(); });
    // Sign-out, minimize and close sit to the right of the stretch, in that order.
    for (QToolButton *button : {exit, minimize, close})
        layout->addWidget(button);
    return bar;
}

QWidget *HomePage::logoImage()
{
    const std::optional<Company> company = Session::instance().company();
    const QString url = company ? company->logoUrl().value_or(QString()) : QString();
    QLabel *logo = nullptr;
    // A company logo URL loads through NetworkImage at kLogoHeight; without one, the bundled white
    // logo is scaled to the same height.
    if (!url.isEmpty()) {
        logo = new NetworkImage(QUrl(url), kLogoHeight);
    } else {
        logo = new QLabel;
        logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo_white.png"))
                            .scaledToHeight(kLogoHeight, Qt::SmoothTransformation));
        logo->setFixedHeight(kLogoHeight);
    }
    logo->setObjectName(QStringLiteral("appBarLogo"));
    logo->setAccessibleName(QStringLiteral("Logotipo"));
    // The source property records which image was used: the URL or the bundled asset path.
    logo->setProperty("source", url.isEmpty() ? QStringLiteral("assets/images/logo_white.png") : url);
    return logo;
}

QToolButton *HomePage::appBarButton(const QString &name, int glyph, const QColor &iconColor, const QString &tip,
                                    const QString &accessibleName)
{
    // Created without a parent; buildAppBar's layout gives it one when the button is added.
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setIcon(Icons::icon(Icons::Glyph(glyph), iconColor));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("iconColor", iconColor);
    return button;
}

void HomePage::showSection(int index)
{
    // The old section leaves view and layout at once but is deleted through deleteLater, once
    // control returns to the event loop.
    if (m_section) {
        m_section->hide();
        m_body->removeWidget(m_section);
        m_section->deleteLater();
    }
    // Routes::section builds a fresh widget for the index; reparenting makes the page its owner.
    m_section = Routes::section(index);
    m_section->setParent(this);
    m_body->addWidget(m_section);
    m_section->show();
}

void HomePage::openChangePassword()
{
    // The drawer's build flag is used rather than the live one, so the result matches how the
    // entries were drawn. When offline, the drawer closes and nothing opens.
    const bool online = m_drawer->builtOnline();
    closeDrawer();
    if (!online)
        return;
    openOver(this, Routes::changePassword());
}

void HomePage::placeDrawer()
{
    m_scrim->setGeometry(rect());
    // The drawer keeps its own fixed width and takes the page's full height from the top-left
    // corner, covering the app bar as well.
    m_drawer->setGeometry(0, 0, m_drawer->width(), height());
}
