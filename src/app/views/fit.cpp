/*
 * Builds and runs the stock-adjustment dialog: a quantity field with Entrada and Saída buttons
 * beside it, a reason field, and Cancelar and Salvar. Typing in the quantity is filtered down to
 * digits, commas and points as it happens. Salvar validates both fields, then passes the item id,
 * the trimmed reason, the operation and the quantity to AdjustController::create through saveThen,
 * which reports to saved or failed. The chosen operation lives in m_entry; chooseOperation writes
 * it and refreshOperation draws it. saved closes the dialog after a delay and only then runs
 * onSaved; failed allows saving again and leaves the fields as they were.
 */
#include "app/views/fit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/controllers/adjust_controller.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/success_card.h"
#include "platform/whole_number_text.h"

namespace {

// Delay between a successful save and the dialog closing itself; the success card is opened
// separately with its own 2000 ms duration.
constexpr int kCloseAfterSavedMs = 1000;

} // namespace

Fit::Fit(qint64 itemId, std::function<void()> onSaved, QWidget *parent)
    : ModalDialog(QStringLiteral("fitDialog"), QStringLiteral("Novo Ajuste"), parent)
    , m_itemId(itemId)
    , m_onSaved(std::move(onSaved))
    , m_controller(bindController<AdjustController>(this))
{
    setMinimumWidth(460);
    auto *captions = new QHBoxLayout;
    auto *quantityCaption = new QLabel(QStringLiteral("Quantidade"), this);
    quantityCaption->setObjectName(QStringLiteral("fitQuantityCaption"));
    auto *operationCaption = new QLabel(QStringLiteral("Operação"), this);
    operationCaption->setObjectName(QStringLiteral("fitOperationCaption"));
    // Stretch factor 1 lets the quantity caption take the width above the line edit, matching the
    // stretched column 0 of the grid below.
    captions->addWidget(quantityCaption, 1);
    captions->addWidget(operationCaption);
    body()->addLayout(captions);
    body()->addWidget(buildQuantityRow());
    m_reason = addField(QStringLiteral("fitReasonField"), QStringLiteral("Motivo / Razão"));
    m_reason->setPlaceholderText(QStringLiteral("Motivo / Razão"));

    auto *cancel = addButton(QStringLiteral("fitCancelButton"), QStringLiteral("CANCELAR"), AppTheme::disabled());
    auto *saveButton = addButton(QStringLiteral("fitSaveButton"), QStringLiteral("SALVAR"), AppTheme::primary());
    connect(cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(saveButton, &QPushButton::clicked, this, &Fit::save);
    setDefaultButton(saveButton);
    // Run once so the buttons show the default entry choice before anything is clicked.
    refreshOperation();
    // Focus given to the dialog lands in the quantity field.
    setFocusProxy(m_quantity);
    m_quantity->setFocus();
}

Fit::~Fit() = default;

QWidget *Fit::buildQuantityRow()
{
    auto *row = new QWidget(this);
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    m_quantity = new QLineEdit(row);
    m_quantity->setObjectName(QStringLiteral("fitQuantityField"));
    m_quantity->setAccessibleName(QStringLiteral("Quantidade"));
    m_quantity->setPlaceholderText(QStringLiteral("Quantidade"));
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_quantity->setMinimumHeight(40);
    // textEdited fires only for user edits, not for setText, so the filter's own setText does not
    // trigger it again.
    connect(m_quantity, &QLineEdit::textEdited, this, &Fit::filterQuantity);
    auto *error = new QLabel(row);
    error->setObjectName(QStringLiteral("fitQuantityFieldError"));
    AppStyle::setRole(error, QStringLiteral("errorText"));
    error->hide();
    m_entryButton = new QPushButton(QStringLiteral("Entrada"), row);
    m_entryButton->setObjectName(QStringLiteral("fitEntryButton"));
    m_entryButton->setAccessibleName(QStringLiteral("Entrada"));
    m_exitButton = new QPushButton(QStringLiteral("Saída"), row);
    m_exitButton->setObjectName(QStringLiteral("fitExitButton"));
    m_exitButton->setAccessibleName(QStringLiteral("Saída"));
    connect(m_entryButton, &QPushButton::clicked, this, [this] { chooseOperation(true); });
    connect(m_exitButton, &QPushButton::clicked, this, [this] { chooseOperation(false); });
    grid->addWidget(m_quantity, 0, 0);
    grid->addWidget(m_entryButton, 0, 1);
    grid->addWidget(m_exitButton, 0, 2);
    grid->addWidget(error, 1, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    return row;
}

// Example: "1a2,b5." gives "12,5."; the result is never longer than text, which is why its size is
// reserved.
QString Fit::quantityCharacters(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u',' || c == u'.')
            kept.append(c);
    }
    return kept;
}

void Fit::chooseOperation(bool entry)
{
    m_entry = entry;
    refreshOperation();
}

void Fit::refreshOperation()
{
    AppStyle::setFilledButton(m_entryButton, m_entry ? AppStyle::statusGreen() : AppTheme::mutedGrey());
    AppStyle::setFilledButton(m_exitButton, m_entry ? AppTheme::mutedGrey() : AppStyle::statusRed());
    // The accessible description repeats the choice as text, since the green or red fill is not
    // announced; exactly one of the two buttons carries "Escolhida".
    m_entryButton->setAccessibleDescription(m_entry ? QStringLiteral("Escolhida") : QString());
    m_exitButton->setAccessibleDescription(m_entry ? QString() : QStringLiteral("Escolhida"));
}

void Fit::filterQuantity(const QString &text)
{
    const QString kept = quantityCharacters(text);
    // Nothing is rewritten when every character passes, so ordinary typing leaves the cursor
    // alone.
    if (kept == text)
        return;
    // The cursor stays after the same kept characters.
    const int cursor = int(quantityCharacters(text.left(m_quantity->cursorPosition())).size());
    // Example: text "1a2b3" with the cursor after "1a2" gives kept "123" and cursor 2, the number
    // of kept characters before it.
    m_quantity->setText(kept);
    m_quantity->setCursorPosition(cursor);
}

std::optional<qint64> Fit::validate()
{
    const QString quantityText = m_quantity->text();
    // readDigits decides whether the text is a whole number; an empty field and an unreadable one
    // get different messages.
    const std::optional<qint64> quantity = WholeNumberText::readDigits(quantityText);
    QString quantityMessage;
    if (quantityText.isEmpty())
        quantityMessage = QStringLiteral("Digite a quantidade.");
    else if (!quantity)
        quantityMessage = QStringLiteral("Digite um número inteiro.");
    // Both fields are checked and their messages set on every call, so one click shows every
    // problem at once.
    setFieldError(m_quantity, quantityMessage);
    const bool hasReason = !m_reason->text().isEmpty();
    setFieldError(m_reason, hasReason ? QString() : QStringLiteral("Digite o motivo / razão."));
    // Without a reason nothing is returned even when the quantity is valid; with a reason,
    // quantity is returned as it is, which is empty when the text did not read.
    if (!hasReason)
        return std::nullopt;
    return quantity;
}

void Fit::save()
{
    // A click while a save is still pending does nothing.
    if (isSaving())
        return;
    const std::optional<qint64> quantity = validate();
    if (!quantity)
        return;
    // The lambda captures copies of every value it needs, with the operation as the text "true" or
    // "false", so the request does not read the dialog's widgets.
    saveThen(
        this, m_controller, QStringLiteral("Stock adjustment"),
        [itemId = m_itemId, reason = m_reason->text().trimmed(),
         operation = m_entry ? QStringLiteral("true") : QStringLiteral("false"),
         quantity = *quantity](std::shared_ptr<AdjustController> controller) {
            return controller->create(itemId, reason, operation, quantity);
        },
        &Fit::saved, &Fit::failed);
}

void Fit::saved()
{
    // The success card opens only while the dialog is on screen; the close below is scheduled
    // either way.
    if (isOnScreen(this))
        SuccessCard::open(navigatorOf(this), QStringLiteral("Ajuste concluído com sucesso!"), 2000);
    // With this as the context, the lambda is dropped if the dialog is destroyed before the delay
    // ends.
    QTimer::singleShot(kCloseAfterSavedMs, this, [this] {
        // onSaved is copied to a local before closeDialog, so the call no longer depends on the
        // dialog's members.
        const std::function<void()> onSaved = m_onSaved;
        closeDialog();
        if (onSaved)
            onSaved();
    });
}

void Fit::failed()
{
    // Clearing the saving state lets the user press Salvar again with the same values.
    setSaving(false);
    if (isOnScreen(this))
        ErrorDialog::open(navigatorOf(this), QStringLiteral("Não foi possível realizar o cadastro!"));
}
