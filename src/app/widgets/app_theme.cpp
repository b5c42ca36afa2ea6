/*
 * Holds the application's fixed colours, builds a light palette from them and installs it together
 * with the Fusion style. Each getter builds its colour anew from a constant on every call.
 * AppStyle's sheet reads primary and secondary from here. apply needs the QApplication to exist.
 */
#include "app/widgets/app_theme.h"

#include <QApplication>
#include <QStyleFactory>

QColor AppTheme::primary()
{
    // fromRgba reads 0xAARRGGBB. The leading ff makes the getters' colours opaque; drawerIcon's is
    // the one partly transparent.
    return QColor::fromRgba(0xff00374b);
}

QColor AppTheme::disabled()
{
    return QColor::fromRgba(0xff999999);
}

QColor AppTheme::secondary()
{
    return QColor::fromRgba(0xff03dac6);
}

QColor AppTheme::success()
{
    return QColor::fromRgba(0xff4caf50);
}

QColor AppTheme::actionBlue()
{
    return QColor::fromRgba(0xff435f7a);
}

QColor AppTheme::darkGrey()
{
    return QColor::fromRgba(0xff212121);
}

QColor AppTheme::headingGrey()
{
    return QColor::fromRgba(0xff424242);
}

QColor AppTheme::iconGrey()
{
    return QColor::fromRgba(0xff616161);
}

QColor AppTheme::captionGrey()
{
    return QColor::fromRgba(0xff757575);
}

QColor AppTheme::mutedGrey()
{
    return QColor::fromRgba(0xff9e9e9e);
}

QColor AppTheme::lightGrey()
{
    return QColor::fromRgba(0xffe0e0e0);
}

QColor AppTheme::paleGrey()
{
    return QColor::fromRgba(0xffeeeeee);
}

QColor AppTheme::stripGrey()
{
    return QColor::fromRgba(0xfff7f7f7);
}

QColor AppTheme::searchGrey()
{
    // Qt's named grey rather than a hex constant; it is opaque.
    return QColor(Qt::gray);
}

QColor AppTheme::drawerIcon()
{
    // Black with partial alpha, so the icon takes on some of whatever it is drawn over.
    return QColor::fromRgba(0x8a000000);
}

QColor AppTheme::errorRed()
{
    return QColor::fromRgba(0xffd32f2f);
}

QColor AppTheme::createGreen()
{
    return QColor::fromRgba(0xff388e3c);
}

QColor AppTheme::finishGreen()
{
    return QColor::fromRgba(0xff148605);
}

QColor AppTheme::paidGreen()
{
    return QColor::fromRgba(0xff2e7d32);
}

QColor AppTheme::dueYellow()
{
    return QColor::fromRgba(0xffc69c00);
}

QColor AppTheme::changeBlue()
{
    return QColor::fromRgba(0xff1565c0);
}

QColor AppTheme::courtesyYellow()
{
    return QColor::fromRgba(0xffffc107);
}

QPalette AppTheme::palette()
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    QPalette p;
    // Active and Inactive get identical colours, so the window keeps its look when it loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, QColor::fromRgb(0xfa, 0xfa, 0xfa));
        p.setColor(group, QPalette::WindowText, black);
        p.setColor(group, QPalette::Base, white);
        p.setColor(group, QPalette::AlternateBase, QColor::fromRgb(0xf5, 0xf5, 0xf5));
        p.setColor(group, QPalette::Text, black);
        // Translucent black, so placeholder text reads lighter than Text on any base.
        p.setColor(group, QPalette::PlaceholderText, QColor::fromRgba(0x99000000));
        p.setColor(group, QPalette::Button, white);
        p.setColor(group, QPalette::ButtonText, black);
        p.setColor(group, QPalette::BrightText, white);
        p.setColor(group, QPalette::Highlight, primary());
        p.setColor(group, QPalette::HighlightedText, white);
        p.setColor(group, QPalette::Link, primary());
        p.setColor(group, QPalette::ToolTipBase, QColor::fromRgb(0x61, 0x61, 0x61));
        p.setColor(group, QPalette::ToolTipText, white);
        p.setColor(group, QPalette::Light, white);
        p.setColor(group, QPalette::Midlight, QColor::fromRgb(0xee, 0xee, 0xee));
        p.setColor(group, QPalette::Mid, QColor::fromRgb(0xbd, 0xbd, 0xbd));
        p.setColor(group, QPalette::Dark, QColor::fromRgb(0x9e, 0x9e, 0x9e));
        p.setColor(group, QPalette::Shadow, QColor::fromRgb(0x75, 0x75, 0x75));
    }
    // The Disabled group is filled after the loop. It keeps the window and base colours but greys
    // the button, the highlight and all the text roles.
    p.setColor(QPalette::Disabled, QPalette::Window, QColor::fromRgb(0xfa, 0xfa, 0xfa));
    p.setColor(QPalette::Disabled, QPalette::Base, white);
    p.setColor(QPalette::Disabled, QPalette::Button, QColor::fromRgb(0xee, 0xee, 0xee));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, role, disabled());
    p.setColor(QPalette::Disabled, QPalette::Highlight, disabled());
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, white);
    return p;
}

void AppTheme::apply(QApplication &app)
{
    // The style is set before the palette because changing the application style resets the
    // palette. If Fusion cannot be created, the current style stays and the palette is still
    // applied.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    app.setPalette(palette());
}
