#include "app/widgets/modal_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"

ModalDialog::ModalDialog(const QString &objectName, const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setAccessibleName(title);
    setWindowTitle(title);

    m_title = new QLabel(title, this);
    m_title->setObjectName(objectName + QStringLiteral("Title"));
    AppStyle::setText(m_title, 20, AppStyle::Weight::Medium);

    m_body = new QVBoxLayout;
    m_body->setSpacing(12);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->setSpacing(8);
    m_buttons = buttons;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addLayout(m_body);
    layout->addLayout(buttons);
}

QString ModalDialog::title() const
{
    return m_title->text();
}

void ModalDialog::closeDialog()
{
    Navigator *navigator = navigatorOf(this);
    if (!navigator)
        navigator = Navigator::instance();
    if (navigator)
        navigator->close(this);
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
    auto *label = new QLabel(text, this);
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
    auto *error = new QLabel(this);
    error->setObjectName(objectName + QStringLiteral("Error"));
    error->setProperty("role", QStringLiteral("errorText"));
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

void ModalDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Up to the route's barrier, which knows whether the dialog may close.
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
