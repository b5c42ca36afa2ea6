#include "app/widgets/result_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/routes/navigator.h"
#include "app/widgets/app_theme.h"

ResultDialog::ResultDialog(const QString &title, const QString &text, const QString &buttonText, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("resultDialog"));
    setWindowTitle(title);
    setMinimumWidth(320);
    setMaximumWidth(560);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("resultDialogTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setProperty("role", "title");

    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("resultDialogText"));
    m_text->setWordWrap(true);
    m_text->setProperty("role", "bodyText");

    m_button = new QPushButton(buttonText, this);
    m_button->setObjectName(QStringLiteral("resultDialogButton"));
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setProperty("role", "textButton");
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::instance())
            navigator->close(this);
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
}

QString ResultDialog::title() const
{
    return m_title->text();
}

QString ResultDialog::text() const
{
    return m_text->text();
}

ResultDialog *ResultDialog::open(const QString &title, const QString &text, const QString &buttonText)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return nullptr;
    auto *dialog = new ResultDialog(title, text, buttonText);
    navigator->showDialog(dialog, true);
    return dialog;
}

ResultDialog *ResultDialog::showError(const QString &text)
{
    ResultDialog *dialog = open(QStringLiteral("Erro"), text, QStringLiteral("Fechar"));
    if (dialog)
        dialog->setObjectName(QStringLiteral("errorDialog"));
    return dialog;
}
