/*
 * Builds the side menu as one content widget that rebuild discards and recreates. It holds
 * top-level section entries, collapsible groups of indented entries, and the password and exit
 * entries. Each entry is a flat QPushButton recorded in m_entries under its object name. A section
 * entry is usable when the drawer was built online or the entry does not need the network; usable
 * entries emit sectionChosen with their index, while unusable ones get no click handler and are
 * drawn at half opacity. Style hints travel as dynamic properties (selected, usable, indent,
 * expanded) and as a look name set through AppStyle.
 */
#include "app/views/home_drawer.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/app_style.h"

namespace {

// Glyph value for entries without an icon; glyphIcon turns it into an empty QIcon.
constexpr int kNoGlyph = -1;

QIcon glyphIcon(int glyph, const QColor &color)
{
    return glyph == kNoGlyph ? QIcon() : Icons::icon(Icons::Glyph(glyph), color);
}

void fade(QWidget *widget)
{
    // The effect is parented to the widget and draws it at half opacity. For an indented unusable
    // entry it is the only visible difference, since style gives that entry the normal look.
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0.5);
    widget->setGraphicsEffect(effect);
}

} // namespace

HomeDrawer::HomeDrawer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeDrawer"));
    setAttribute(Qt::WA_StyledBackground);
    AppStyle::setRole(this, "drawer");
    setFixedWidth(304);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // A first build, online with index 0, so the drawer has content as soon as it is constructed.
    rebuild(true, 0);
}

void HomeDrawer::rebuild(bool online, int selectedIndex)
{
    m_online = online;
    m_selected = selectedIndex;
    // The old entries are forgotten first, so entry() only finds buttons of the new content.
    m_entries.clear();
    // Deferred: a click on one of the old entries may be what asked for this.
    if (m_content) {
        m_content->hide();
        m_layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(0);

    addSectionEntry(layout, QStringLiteral("drawerNovaVenda"), QStringLiteral("Nova Venda"),
                    int(Icons::Glyph::Add), 0, false);
    addSectionEntry(layout, QStringLiteral("drawerVendas"), QStringLiteral("Vendas"), int(Icons::Glyph::Cart), 1,
                    true);
    addSectionEntry(layout, QStringLiteral("drawerClientes"), QStringLiteral("Clientes"),
                    int(Icons::Glyph::People), 2, true);

    // Financeiro and Meu Perfil headers are faded when offline but still open and close their
    // items; Estoque is never faded.
    QVBoxLayout *financeItems = addGroup(layout, QStringLiteral("drawerFinanceiro"), QStringLiteral("Financeiro"),
                                         int(Icons::Glyph::Money), !online);
    addSectionEntry(financeItems, QStringLiteral("drawerLancamentos"), QStringLiteral("Lançamentos"), kNoGlyph, 4,
                    true, 1);
    addSectionEntry(financeItems, QStringLiteral("drawerCaixas"), QStringLiteral("Caixas"), kNoGlyph, 5, true, 1);

    QVBoxLayout *stockItems = addGroup(layout, QStringLiteral("drawerEstoque"), QStringLiteral("Estoque"),
                                       int(Icons::Glyph::Storage), false);
    addSectionEntry(stockItems, QStringLiteral("drawerProdutos"), QStringLiteral("Produtos"), kNoGlyph, 7, false, 1);

    QVBoxLayout *profileItems = addGroup(layout, QStringLiteral("drawerMeuPerfil"), QStringLiteral("Meu Perfil"),
                                         int(Icons::Glyph::Person), !online);
    // Alterar Senha gets the plain look whatever the online flag; the drawer only emits
    // changePasswordChosen and leaves any check to the handler.
    QPushButton *password = addEntry(profileItems, QStringLiteral("drawerAlterarSenha"),
                                     QStringLiteral("Alterar Senha"), int(Icons::Glyph::Lock), 1);
    style(password, Look::Normal, false);
    connect(password, &QPushButton::clicked, this, &HomeDrawer::changePasswordChosen);

    QPushButton *exit = addEntry(layout, QStringLiteral("drawerSair"), QStringLiteral("Sair"),
                                 int(Icons::Glyph::Exit), 0);
    style(exit, Look::Normal, false);
    connect(exit, &QPushButton::clicked, this, &HomeDrawer::signOutChosen);

    // The stretch keeps the entries packed at the top of the drawer.
    layout->addStretch();
    m_layout->addWidget(m_content);
    m_content->show();
}

QPushButton *HomeDrawer::entry(const QString &objectName) const
{
    // QHash::value returns nullptr for an unknown name.
    return m_entries.value(objectName);
}

QPushButton *HomeDrawer::addEntry(QVBoxLayout *layout, const QString &name, const QString &text, int glyph,
                                  int indent)
{
    // Created without a parent; adding it to the layout reparents it to that layout's widget, so
    // it is deleted with the content when rebuild discards it.
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setIcon(glyphIcon(glyph, AppTheme::drawerIcon()));
    button->setIconSize(QSize(24, 24));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(48);
    button->setProperty("indent", indent);
    layout->addWidget(button);
    // Names must be unique within one build, because a repeated name would replace the earlier
    // button in the hash.
    m_entries.insert(name, button);
    return button;
}

QVBoxLayout *HomeDrawer::addGroup(QVBoxLayout *layout, const QString &name, const QString &text, int glyph,
                                  bool faded)
{
    // A plain button that opens and closes its items: a checkable one would
    // be announced as a check box.
    auto *header = addEntry(layout, name, text, glyph, 0);
    header->setProperty("expanded", false);
    style(header, Look::Normal, false);
    if (faded)
        fade(header);
    auto *items = new QWidget;
    items->setObjectName(name + QStringLiteral("Items"));
    auto *itemsLayout = new QVBoxLayout(items);
    itemsLayout->setContentsMargins(0, 0, 0, 0);
    itemsLayout->setSpacing(0);
    // Every group starts collapsed, and because rebuild creates new widgets, a rebuild also
    // collapses any group the user had opened.
    items->setVisible(false);
    layout->addWidget(items);
    // The connection uses items as its context, so it ends with the items widget; the expanded
    // property mirrors visibility for the style.
    connect(header, &QPushButton::clicked, items, [header, items] {
        const bool expand = items->isHidden();
        header->setProperty("expanded", expand);
        items->setVisible(expand);
    });
    return itemsLayout;
}

void HomeDrawer::addSectionEntry(QVBoxLayout *layout, const QString &name, const QString &text, int glyph,
                                 int index, bool needsNetwork, int indent)
{
    QPushButton *button = addEntry(layout, name, text, glyph, indent);
    const bool usable = m_online || !needsNetwork;
    // Selection goes by index alone, so an entry inside a group can be selected while its group is
    // collapsed.
    const bool selected = m_selected == index;
    button->setProperty("selected", selected);
    button->setProperty("usable", usable);
    if (!usable) {
        // Only the top-level entries turn grey as well.
        style(button, indent == 0 ? Look::FadedGrey : Look::Faded, selected);
        fade(button);
        // Returning before connect leaves an unusable entry with no click handler.
        return;
    }
    style(button, Look::Normal, selected);
    connect(button, &QPushButton::clicked, this, [this, index] { emit sectionChosen(index); });
}

void HomeDrawer::style(QPushButton *button, Look look, bool selected)
{
    AppStyle::setRole(button, "drawerItem");
    button->setProperty("selected", selected);
    // Only FadedGrey has its own look name; Normal and Faded both map to "normal".
    AppStyle::setLook(button, "look", look == Look::FadedGrey ? QStringLiteral("fadedGrey") : QStringLiteral("normal"));
}
