/*
 * Builds the new-material dialog: a captioned name field, two captioned quantity fields, and
 * cancel and confirm buttons. Confirming checks all three fields and shows each one's message
 * beside it. Only when every field passes does it read both quantities and hand the name and
 * numbers to the controller through saveThen, which routes the answer to created or failed.
 * created closes the dialog and runs the callback given at construction; failed clears the saving
 * state and shows the error dialog, leaving the typed values in place.
 */
#include "app/views/materials/new_materials.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/controllers/controller_binding.h"
#include "app/controllers/materials_controller.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/success_card.h"
#include "platform/whole_number_text.h"

namespace {

// How long the success card stays up, in milliseconds, as passed to SuccessCard::open.
constexpr int kSuccessCardMs = 1000;

// The message for a quantity text, empty when it reads as a whole number.
QString quantityMessage(const QString &text, const QString &emptyMessage, const QString &notWholeMessage)
{
    // An empty field gets the required message before any parsing, so an empty text never reaches
    // WholeNumberText::read.
    if (text.isEmpty())
        return emptyMessage;
    // A non-empty text that read yields no value for gets the not-whole message. An accepted text
    // gets an empty message, which validate treats as valid.
    return WholeNumberText::read(text) ? QString() : notWholeMessage;
}

} // namespace

NewMaterials::NewMaterials(std::function<void()> onMaterialCreated, QWidget *parent)
    : ModalDialog(QStringLiteral("newMaterialsDialog"), QStringLiteral("NOVO INSUMO"), parent)
    , m_onMaterialCreated(std::move(onMaterialCreated))
    , m_controller(bindController<MaterialsController>(this))
{
    setMinimumWidth(460);
    m_name = addLabelledField(QStringLiteral("newMaterialNameField"), QStringLiteral("Nome"));
    m_available = addQuantityField(QStringLiteral("newMaterialAvailableField"),
                                   QStringLiteral("Quantidade disponível no Estoque"));
    m_minimum = addQuantityField(QStringLiteral("newMaterialMinimumField"),
                                 QStringLiteral("Quantidade mínima (Para Alerta)"));

    auto *cancel =
        addButton(QStringLiteral("newMaterialCancelButton"), QStringLiteral("CANCELAR"), AppTheme::disabled());
    auto *confirmButton =
        addButton(QStringLiteral("newMaterialConfirmButton"), QStringLiteral("CONFIRMAR"), AppTheme::primary());
    // Cancel only closes the dialog; nothing is sent.
    connect(cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &NewMaterials::confirm);
    setDefaultButton(confirmButton);
    // Focus requests to the dialog are forwarded to the name field, and it takes focus now so
    // typing starts there.
    setFocusProxy(m_name);
    m_name->setFocus();
}

NewMaterials::~NewMaterials() = default;

// A caption above the field that stays while the field holds text.
QLineEdit *NewMaterials::addLabelledField(const QString &objectName, const QString &label)
{
    // The caption's object name is the field's plus "Label", e.g. newMaterialNameFieldLabel, and
    // the same label text is also passed to addField.
    QLabel *caption = addLabel(objectName + QStringLiteral("Label"), label);
    QLineEdit *field = addField(objectName, label);
    // As buddy, the caption hands keyboard focus to the field when its shortcut is used.
    caption->setBuddy(field);
    return field;
}

QLineEdit *NewMaterials::addQuantityField(const QString &objectName, const QString &label)
{
    QLineEdit *field = addLabelledField(objectName, label);
    // ImhDigitsOnly is only a hint to input methods such as on-screen keyboards and does not block
    // other characters, so validate still checks the text.
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

std::optional<NewMaterials::Quantities> NewMaterials::validate()
{
    // The name only has to be non-empty, so a name made of spaces passes.
    const bool hasName = !m_name->text().isEmpty();
    // All three fields are checked and their messages set on every call, so every problem shows at
    // once instead of stopping at the first.
    setFieldError(m_name, hasName ? QString() : QStringLiteral("O nome é obrigatório."));
    const QString availableMessage =
        quantityMessage(m_available->text(), QStringLiteral("A quantidade disponível é obrigatória."),
                        QStringLiteral("A quantidade disponível deve ser um número inteiro."));
    setFieldError(m_available, availableMessage);
    const QString minimumMessage =
        quantityMessage(m_minimum->text(), QStringLiteral("A quantidade mínima é obrigatória."),
                        QStringLiteral("A quantidade mínima deve ser um número inteiro."));
    setFieldError(m_minimum, minimumMessage);
    if (!hasName || !availableMessage.isEmpty() || !minimumMessage.isEmpty())
        return std::nullopt;
    // Both reads succeed here, because quantityMessage returns an empty message only for a text
    // that read accepts; dereferencing the optionals relies on that.
    return Quantities{*WholeNumberText::read(m_available->text()), *WholeNumberText::read(m_minimum->text())};
}

void NewMaterials::confirm()
{
    // A second click while a save is pending is ignored, so one confirm sends one submission.
    if (isSaving())
        return;
    const std::optional<Quantities> quantities = validate();
    // Invalid input stops here, with the messages showing and nothing sent.
    if (!quantities)
        return;
    // The name goes as typed, spaces included.
    saveThen(
        this, m_controller, QStringLiteral("Material registration"),
        [name = m_name->text(), quantities = *quantities](std::shared_ptr<MaterialsController> controller) {
            // The name and quantities are captured by value when confirm runs, so edits made while
            // saving don't change the request.
            return controller->submit(name, quantities.available, quantities.minimum);
        },
        &NewMaterials::created, &NewMaterials::failed);
}

void NewMaterials::created()
{
    // The callback is copied to a local before closeDialog, so it stays usable even if closing
    // ends the dialog's life.
    const std::function<void()> onCreated = m_onMaterialCreated;
    // The success card opens over the dialog's navigator only while the dialog is on screen.
    // Closing and the callback happen either way.
    if (isOnScreen(this))
        SuccessCard::open(navigatorOf(this), QStringLiteral("Cadastro concluído com sucesso!"), kSuccessCardMs);
    closeDialog();
    if (onCreated)
        onCreated();
}

void NewMaterials::failed()
{
    // Clearing the saving state lets confirm run again, so the user can retry with the same
    // values.
    setSaving(false);
    if (isOnScreen(this))
        ErrorDialog::open(navigatorOf(this), QStringLiteral("Não foi possivel realizar o cadastro"));
}
