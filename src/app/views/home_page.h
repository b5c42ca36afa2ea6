#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class CustomFooter;
class HomeDrawer;
class QFrame;
class QToolButton;
class QVBoxLayout;

// The frame after sign-in: an app bar in the unit's colour with its logo and
// the window buttons, the drawer that picks the section, one section screen
// and the footer. The drawer reads the online flag only when the home shell
// rebuilds, that is when the section changes.
class HomePage : public QWidget
{
    Q_OBJECT
public:
    explicit HomePage(int sectionIndex = 0, QWidget *parent = nullptr);
    ~HomePage() override;

    int sectionIndex() const { return m_sectionIndex; }
    int selectedIndex() const { return m_selectedIndex; }
    bool isConnectedToWifi() const { return m_isConnectedToWifi; }
    QWidget *section() const { return m_section; }
    HomeDrawer *drawer() const { return m_drawer; }
    bool isDrawerOpen() const;

    void openDrawer();
    void closeDrawer();
    // Shows the section index and rebuilds the shell.
    void onItemTapped(int index);
    // Back to a fresh sign-in screen in an 800 by 800 window, centred.
    void signOut();

    // The app bar colour: the stored company's "#rrggbb", else the theme's primary.
    static QColor getPrimaryColor();
    // Black or white, whichever reads on color.
    static QColor detectLightOrDark(const QColor &color);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *buildAppBar();
    QWidget *logoImage();
    QToolButton *appBarButton(const QString &name, int glyph, const QColor &iconColor, const QString &tip,
                              const QString &accessibleName);
    void showSection(int index);
    void openChangePassword();
    void placeDrawer();

    int m_sectionIndex;
    int m_selectedIndex;
    bool m_isConnectedToWifi = true;
    QVBoxLayout *m_body = nullptr;
    QPointer<QWidget> m_section;
    QWidget *m_scrim = nullptr;
    HomeDrawer *m_drawer = nullptr;
    CustomFooter *m_footer = nullptr;
};
