#include "app/widgets/row_action_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/widgets/plain_text.h"

RowActionBar::RowActionBar(const QList<RowAction> &actions, const QString &namePrefix, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(namePrefix + QStringLiteral("Actions"));
    m_label = PlainText::label(this);
    m_label->setObjectName(namePrefix + QStringLiteral("Selected"));
    // A long text is elided rather than widening what holds the bar.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label->installEventFilter(this);
    m_label->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_label, 1);
    for (const RowAction &action : actions) {
        auto *button = new QPushButton(action.name, this);
        button->setObjectName(namePrefix + action.id);
        button->setAccessibleName(action.name);
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("role", "outlinedAction");
        button->setProperty("actionId", action.id);
        button->setProperty("onlyWhenOffered", action.barOnlyWhenOffered);
        button->setEnabled(false);
        button->setVisible(!action.barOnlyWhenOffered);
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
        button->setAccessibleDescription(description);
    }
    m_labelText = label;
    showLabel();
}

void RowActionBar::setLabelShown(bool shown)
{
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

bool RowActionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::Resize)
        showLabel();
    return QWidget::eventFilter(watched, event);
}

void RowActionBar::showLabel()
{
    m_label->setAccessibleName(m_labelText);
    m_label->setText(m_label->fontMetrics().elidedText(m_labelText, Qt::ElideRight, m_label->width()));
}
