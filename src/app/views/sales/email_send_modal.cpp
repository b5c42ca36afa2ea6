/*
 * Builds the e-mail dialog for one sale: a centred address field, one button for each completion
 * configured in Settings, then FECHAR and CONFIRMAR. A completion button appends its text to what
 * is already typed and gives the focus back to the field. Confirm, reached from CONFIRMAR or from
 * Return in the field, shows an inline error when the field is empty. Otherwise it stores the
 * address and starts the sending through SaleOutcome, using the controller bound to this dialog
 * and its navigator.
 */
#include "app/views/sales/email_send_modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controllers/controller_binding.h"
#include "app/controllers/sales_controller.h"
#include "app/routes/navigator_of.h"
#include "app/views/sales/sale_outcome.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "platform/settings.h"

EmailSendModal::EmailSendModal(qint64 saleId, QWidget *parent)
    : ModalDialog(QStringLiteral("emailSendModal"), QStringLiteral("NFE VIA EMAIL"), parent)
    , m_saleId(saleId)
    , m_controller(bindController<SalesController>(this))
{
    setFixedWidth(500);
    QLabel *prompt = addLabel(QStringLiteral("emailSendModalPrompt"), QStringLiteral("Informe o e-mail para o envio"));
    AppStyle::setRole(prompt, QStringLiteral("mutedHint"));

    m_field = addField(QStringLiteral("emailSendModalField"), QStringLiteral("Email"));
    m_field->setPlaceholderText(QStringLiteral("Email"));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    AppStyle::setText(m_field, 20);
    connect(m_field, &QLineEdit::returnPressed, this, &EmailSendModal::confirm);
    keepEnter(m_field);
    body()->addSpacing(20);

    auto *completions = new QHBoxLayout;
    completions->setSpacing(8);
    int index = 0;
    for (const QString &completion : Settings::instance().emailCompletions) {
        auto *button = new QPushButton(completion, this);
        // Names follow the settings order, so the first completion is "emailSendModalCompletion0".
        button->setObjectName(QStringLiteral("emailSendModalCompletion") + QString::number(index++));
        button->setAccessibleName(completion);
        AppStyle::setRole(button, QStringLiteral("choice"));
        // Reached by Tab like any button; Return presses the one that has the focus.
        button->setAutoDefault(true);
        button->setCursor(Qt::PointingHandCursor);
        // Each button captures its own completion text by value.
        connect(button, &QPushButton::clicked, this, [this, completion] { updateEmail(completion); });
        completions->addWidget(button, 1);
        m_completions.append(button);
    }
    body()->addLayout(completions);

    auto *close = addButton(QStringLiteral("emailSendModalCloseButton"), QStringLiteral("FECHAR"), AppTheme::disabled());
    auto *confirmButton =
        addButton(QStringLiteral("emailSendModalConfirmButton"), QStringLiteral("CONFIRMAR"), AppTheme::primary());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &EmailSendModal::confirm);
    setDefaultButton(confirmButton);
    setFocusProxy(m_field);
    m_field->setFocus();
}

EmailSendModal::~EmailSendModal() = default;

void EmailSendModal::updateEmail(const QString &completion)
{
    // The completion is appended, not substituted: typing "ana" and pressing a completion gives
    // "ana" followed by that text, and pressing it twice appends it twice.
    m_email = m_field->text() + completion;
    m_field->setText(m_email);
    m_field->setFocus();
}

void EmailSendModal::confirm()
{
    // Only emptiness is checked; any other text is sent as typed.
    if (m_field->text().isEmpty()) {
        setFieldError(m_field, QStringLiteral("Por favor, insira um e-mail válido"));
        return;
    }
    // Clears an error left by an earlier empty attempt.
    setFieldError(m_field, QString());
    m_email = m_field->text();
    // The sending outlives this dialog: the controller's action holds it.
    SaleOutcome::sendNfeEmail(m_controller, navigatorOf(this), m_saleId, m_email);
    closeDialog();
}
