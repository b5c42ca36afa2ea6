/*
 * Lays out a table's row actions as push buttons on one horizontal row, with an optional label
 * that moves between the start of that row and a line of its own above it. The constructor creates
 * every button disabled and hides those shown only when offered. showRow enables the buttons whose
 * action ids are offered, shows those of the hidden kind that are, and stores the label's text.
 * showLabel then places and elides that text; it runs again on every resize. Clicking a button
 * emits triggered with its action id.
 */
#include "app/widgets/row_action_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/plain_text.h"

RowActionBar::RowActionBar(const QList<RowAction> &actions, const QString &namePrefix, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(namePrefix + QStringLiteral("Actions"));
    m_label = PlainText::label(this);
    m_label->setObjectName(namePrefix + QStringLiteral("Selected"));
    // A long text never widens what holds the bar: it goes on a line of its
    // own above the buttons, and is elided only when even that is too narrow.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label->hide();

    m_lines = new QVBoxLayout(this);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(4);
    auto *layout = new QHBoxLayout;
    m_lines->addLayout(layout);
    m_row = layout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The label starts at the row's left with stretch 1, so it takes whatever width the buttons
    // leave.
    layout->addWidget(m_label, 1);
    for (const RowAction &action : actions) {
        auto *button = new QPushButton(action.name, this);
        button->setObjectName(namePrefix + action.id);
        button->setAccessibleName(action.name);
        button->setCursor(Qt::PointingHandCursor);
        AppStyle::setRole(button, "outlinedAction");
        // The id and the only-when-offered flag are stored on the button as properties; showRow
        // and button() read them back from there.
        button->setProperty("actionId", action.id);
        button->setProperty("onlyWhenOffered", action.barOnlyWhenOffered);
        // No row has been shown yet, so every button starts disabled until the first showRow.
        button->setEnabled(false);
        button->setVisible(!action.barOnlyWhenOffered);
        // A copy of the id is captured by value, so the slot does not refer to the actions list
        // after the constructor returns.
        const QString id = action.id;
        connect(button, &QPushButton::clicked, this, [this, id] { emit triggered(id); });
        layout->addWidget(button);
        m_buttons.append(button);
    }
}

void RowActionBar::showRow(const QStringList &offered, const QString &label, const QString &description)
{
    for (QPushButton *button : std::as_const(m_buttons)) {
        const bool offers = offered.contains(button->property("actionId").toString());
        button->setEnabled(offers);
        if (button->property("onlyWhenOffered").toBool())
            button->setVisible(offers);
        // Every button gets the row's description, whether it is enabled or not.
        button->setAccessibleDescription(description);
    }
    m_labelText = label;
    // Buttons may have been shown or hidden, which changes the label's room, so its place is
    // worked out again.
    showLabel();
}

void RowActionBar::setLabelShown(bool shown)
{
    // This only hides or shows the widget; showLabel still sets its text and moves it between
    // lines.
    m_label->setVisible(shown);
}

QPushButton *RowActionBar::button(const QString &actionId) const
{
    for (QPushButton *button : m_buttons) {
        if (button->property("actionId").toString() == actionId)
            return button;
    }
    return nullptr;
}

void RowActionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width may move the label to or from its own line, or change how much of it is elided.
    showLabel();
}

void RowActionBar::showLabel()
{
    // The accessible name always carries the full text, even when the shown text is elided.
    m_label->setAccessibleName(m_labelText);
    // beside is the width left for the label on the button row. For example, 400 wide with two
    // visible buttons of hint 90 and spacing 8 leaves 400 - 98 - 98 = 204. Hidden buttons are not
    // counted.
    int beside = contentsRect().width();
    for (const QPushButton *button : std::as_const(m_buttons)) {
        if (!button->isHidden())
            beside -= button->sizeHint().width() + m_row->spacing();
    }
    const int textWidth = m_label->fontMetrics().horizontalAdvance(m_labelText);
    const bool ownLine = textWidth > beside;
    // The label is moved only when its place has to change. Being in m_lines means it is on its
    // own line.
    if (ownLine != (m_lines->indexOf(m_label) >= 0)) {
        if (ownLine) {
            m_row->removeWidget(m_label);
            m_lines->insertWidget(0, m_label);
        } else {
            m_lines->removeWidget(m_label);
            // It goes back at index 0 with stretch 1, as the constructor placed it.
            m_row->insertWidget(0, m_label, 1);
        }
    }
    const int room = ownLine ? contentsRect().width() : beside;
    const QString shown = m_label->fontMetrics().elidedText(m_labelText, Qt::ElideRight, room);
    m_label->setText(shown);
    // A tool tip with the full text appears only when the shown text was cut.
    m_label->setToolTip(shown == m_labelText ? QString() : m_labelText);
}
