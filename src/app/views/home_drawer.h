#pragma once

#include <QHash>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// The side menu of the home shell. It is built for one online flag and one
// selected section; the home shell rebuilds it when the section changes.
// Offline, the entries that need the back office do nothing and are drawn
// faded.
class HomeDrawer : public QWidget
{
    Q_OBJECT
public:
    explicit HomeDrawer(QWidget *parent = nullptr);

    void rebuild(bool online, int selectedIndex);
    bool builtOnline() const { return m_online; }

    // The entry of that object name (for example "drawerVendas").
    QPushButton *entry(const QString &objectName) const;

signals:
    void sectionChosen(int index);
    void changePasswordChosen();
    void signOutChosen();

private:
    enum class Look { Normal, Faded, FadedGrey };

    QPushButton *addEntry(QVBoxLayout *layout, const QString &name, const QString &text, int glyph, int indent);
    QVBoxLayout *addGroup(QVBoxLayout *layout, const QString &name, const QString &text, int glyph, bool faded);
    void addSectionEntry(QVBoxLayout *layout, const QString &name, const QString &text, int glyph, int index,
                         bool needsNetwork, int indent = 0);
    static void style(QPushButton *button, Look look, bool selected);

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QHash<QString, QPushButton *> m_entries;
    bool m_online = true;
    int m_selected = 0;
};
