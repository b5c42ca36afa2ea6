#include "app/widgets/modal_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/plain_text.h"

namespace {

// Free room kept around a dialog on each side of its window.
constexpr int kWindowMargin = 16;
constexpr char kKeepsEnter[] = "keepsEnter";

// The content column's scroll area asks for the whole of its content (a
// plain QScrollArea asks for a fraction of the screen at most), so that a
// dialog is only as small as its window makes it.
class DialogBodyScroll : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        QSize hint(frame, frame);
        if (const QWidget *content = widget()) {
            QSize wanted = content->sizeHint().expandedTo(content->minimumSizeHint());
            // Content that wraps (tiles in rows) is as tall as its rows at the width it gets.
            if (content->hasHeightForWidth()) {
                const int width = std::max(wanted.width(), viewport()->width());
                wanted.setHeight(std::max(wanted.height(), content->heightForWidth(width)));
            }
            hint += wanted;
        }
        return hint;
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        dropNeedlessScrollBar();
    }

    bool event(QEvent *event) override
    {
        const bool handled = QScrollArea::event(event);
        if (event->type() == QEvent::LayoutRequest) {
            // Content filled in after the dialog opened (an answer's lines)
            // asks for more room: the dialog grows to it, up to its window.
            updateGeometry();
            dropNeedlessScrollBar();
        }
        return handled;
    }

private:
    // A scroll bar narrows content that wraps, which then wraps into more rows
    // and so keeps the bar even where the content fits without it.
    void dropNeedlessScrollBar()
    {
        const QWidget *content = widget();
        if (!content || !content->hasHeightForWidth() || !verticalScrollBar()->isVisible())
            return;
        const int frame = 2 * frameWidth();
        if (content->heightForWidth(width() - frame) > height() - frame)
            return;
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
};

} // namespace

ModalDialog::ModalDialog(const QString &objectName, const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setAccessibleName(title);
    setWindowTitle(title);

    m_title = PlainText::label(title, this);
    m_title->setObjectName(objectName + QStringLiteral("Title"));
    m_title->setVisible(!title.isEmpty());
    AppStyle::setText(m_title, 20, AppStyle::Weight::Medium);

    auto *content = new QWidget;
    content->setObjectName(objectName + QStringLiteral("Content"));
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    m_scroll = new DialogBodyScroll(this);
    m_scroll->setObjectName(objectName + QStringLiteral("Scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // Tab goes to the controls; the area follows the focused one into view.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(content);

    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_buttons->setSpacing(8);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(m_buttons);
}

QString ModalDialog::title() const
{
    return m_title->text();
}

void ModalDialog::closeDialog()
{
    if (Navigator *navigator = navigatorOf(this))
        navigator->close(this);
}

QSize ModalDialog::roomIn(const QSize &windowSize)
{
    return (windowSize - QSize(2 * kWindowMargin, 2 * kWindowMargin)).expandedTo(QSize(0, 0));
}

QSize ModalDialog::sizeHint() const
{
    QSize hint = QDialog::sizeHint();
    // A scroll bar goes beside the content when the window cuts it, never over it.
    if (m_window) {
        const QSize room = roomIn(m_window->size());
        if (hint.height() > room.height())
            hint.rwidth() += m_scroll->verticalScrollBar()->sizeHint().width();
    }
    if (m_preferred.width() >= 0)
        hint.setWidth(m_preferred.width());
    if (m_preferred.height() >= 0)
        hint.setHeight(m_preferred.height());
    return m_window ? hint.boundedTo(roomIn(m_window->size())) : hint;
}

void ModalDialog::setPreferredSize(const QSize &size)
{
    m_preferred = size;
    updateGeometry();
}

QPushButton *ModalDialog::addButton(const QString &objectName, const QString &text, const QColor &color)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(36);
    AppStyle::setFilledButton(button, QColor(color.rgb())); // always opaque
    m_buttons->addWidget(button);
    return button;
}

QLabel *ModalDialog::addLabel(const QString &objectName, const QString &text)
{
    auto *label = PlainText::label(text, this);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    m_body->addWidget(label);
    return label;
}

QLineEdit *ModalDialog::addField(const QString &objectName, const QString &accessibleName, const QString &prefix,
                                 const QString &suffix)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    field->setMinimumHeight(40);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    if (!prefix.isEmpty()) {
        auto *label = new QLabel(prefix, this);
        label->setObjectName(objectName + QStringLiteral("Prefix"));
        row->addWidget(label);
    }
    row->addWidget(field, 1);
    if (!suffix.isEmpty()) {
        auto *label = new QLabel(suffix, this);
        label->setObjectName(objectName + QStringLiteral("Suffix"));
        row->addWidget(label);
    }
    m_body->addLayout(row);
    auto *error = PlainText::label(this);
    error->setObjectName(objectName + QStringLiteral("Error"));
    AppStyle::setRole(error, QStringLiteral("errorText"));
    error->hide();
    m_body->addWidget(error);
    return field;
}

void ModalDialog::setFieldError(QLineEdit *field, const QString &message)
{
    if (auto *error = findChild<QLabel *>(field->objectName() + QStringLiteral("Error"))) {
        error->setText(message);
        error->setVisible(!message.isEmpty());
    }
}

void ModalDialog::setSaving(bool saving)
{
    m_saving = saving;
    setEnabled(!saving);
}

void ModalDialog::setDefaultButton(QPushButton *button)
{
    m_defaultButton = button;
}

void ModalDialog::setReturnPressesButtons(bool presses)
{
    m_returnPressesButtons = presses;
}

void ModalDialog::keepEnter(QWidget *field)
{
    field->setProperty(kKeepsEnter, true);
}

// Return reaches the dialog when the focused control did not take it.
bool ModalDialog::pressForReturn()
{
    if (!m_returnPressesButtons)
        return false;
    QWidget *focus = focusWidget();
    if (focus && isAncestorOf(focus) && focus->property(kKeepsEnter).toBool())
        return false;
    QPushButton *button = qobject_cast<QPushButton *>(focus);
    if (!button || !isAncestorOf(button))
        button = m_defaultButton;
    if (!button || !button->isEnabled() || !button->isVisibleTo(this))
        return false;
    button->click();
    return true;
}

void ModalDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Up to the route's barrier, which knows whether the dialog may close.
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & ~Qt::KeypadModifier) {
            event->accept();
            return;
        }
        pressForReturn();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ModalDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A button inside a QDialog presses itself on Return while focused.
    if (!m_returnPressesButtons) {
        for (QPushButton *button : findChildren<QPushButton *>())
            button->setAutoDefault(false);
    }
    QWidget *host = window();
    if (host == this || host == m_window)
        return fitToWindow();
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = host;
    m_window->installEventFilter(this);
    fitToWindow();
}

bool ModalDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        fitToWindow();
    return QDialog::eventFilter(watched, event);
}

// Never larger than the window, whatever size the dialog itself was given;
// the content scrolls in what is left.
void ModalDialog::fitToWindow()
{
    if (!m_window)
        return;
    if (!m_sizesTaken) {
        m_sizesTaken = true;
        m_hasOwnMinimum = !minimumSize().isNull();
        m_ownMinimum = minimumSize();
        m_ownMaximum = maximumSize();
    }
    const QSize room = roomIn(m_window->size());
    if (m_hasOwnMinimum)
        setMinimumSize(m_ownMinimum.boundedTo(room));
    setMaximumSize(m_ownMaximum.boundedTo(room));
    updateGeometry();
    fittedToWindow(m_window->size());
}
