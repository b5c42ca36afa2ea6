/*
 * A dialog asking for the cancellation reason in a four-line text field. Each edit copies the text
 * into m_reason. Enter, the Return key or CONFIRMAR runs confirm(). An empty reason shows an error
 * line; otherwise the error is hidden and the reason goes to the callback. The dialog stays open
 * either way.
 */
#include "app/views/sales/cancel_sale_dialog.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"

namespace {

constexpr int kMaxLines = 4;

} // namespace

CancelSaleDialog::CancelSaleDialog(std::function<void(QString)> onConfirm, QWidget *parent)
    : ModalDialog(QStringLiteral("cancelSaleDialog"), QStringLiteral("CANCELAR VENDA"), parent)
    , m_onConfirm(std::move(onConfirm))
{
    setFixedWidth(300);
    auto *prompt = new QLabel(QStringLiteral("Motivo do cancelamento:"), this);
    prompt->setObjectName(QStringLiteral("cancelSaleDialogPrompt"));

    m_field = new QPlainTextEdit(this);
    m_field->setObjectName(QStringLiteral("cancelSaleDialogReasonField"));
    m_field->setAccessibleName(QStringLiteral("Motivo do cancelamento"));
    m_field->setTabChangesFocus(true);
    AppStyle::setOutlinedTextEdit(m_field);
    const QFont font = m_field->font();
    // Up to four lines show at once; a longer reason scrolls.
    const int margins = 2 * (m_field->frameWidth() + int(m_field->document()->documentMargin()));
    // For example, a line spacing of 17, a frame width of 1 and a document margin of 4 give 4 × 17
    // + 2 × (1 + 4) = 78 pixels.
    m_field->setFixedHeight(kMaxLines * QFontMetrics(font).lineSpacing() + margins);
    m_field->installEventFilter(this);
    // m_reason always mirrors the field, so confirm() and reason() read the current text without
    // touching the widget.
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] { m_reason = m_field->toPlainText(); });
    auto *reasonBox = new QVBoxLayout;
    reasonBox->setSpacing(8);
    reasonBox->addWidget(prompt);
    reasonBox->addWidget(m_field);
    body()->addLayout(reasonBox);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("cancelSaleDialogReasonFieldError"));
    AppStyle::setRole(m_error, QStringLiteral("errorText"));
    m_error->hide();
    body()->addWidget(m_error);

    auto *cancel = addButton(QStringLiteral("cancelSaleDialogCancelButton"), QStringLiteral("CANCELAR"), Qt::transparent);
    AppStyle::setRole(cancel, QStringLiteral("textButton"));
    AppStyle::setFilledButton(cancel, Qt::transparent, Qt::black);
    auto *confirmButton = addButton(QStringLiteral("cancelSaleDialogConfirmButton"), QStringLiteral("CONFIRMAR"),
                                    AppStyle::statusRed());
    connect(cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &CancelSaleDialog::confirm);
    setDefaultButton(confirmButton);
    // With the field as focus proxy, focusing the dialog puts the cursor in the field.
    setFocusProxy(m_field);
    m_field->setFocus();
}

QString CancelSaleDialog::errorText() const
{
    // An error that has been hidden reads as empty, even though its old text is still on the
    // label.
    return m_error->isHidden() ? QString() : m_error->text();
}

bool CancelSaleDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is taken from the field and returning true stops the newline from being inserted,
        // so the reason never gets a line break from these keys.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirm();
            return true;
        }
    }
    return ModalDialog::eventFilter(watched, event);
}

void CancelSaleDialog::confirm()
{
    if (m_reason.isEmpty()) {
        m_error->setText(QStringLiteral("Insira um motivo de cancelamento."));
        m_error->show();
        return;
    }
    m_error->hide();
    if (m_onConfirm)
        m_onConfirm(m_reason);
}
