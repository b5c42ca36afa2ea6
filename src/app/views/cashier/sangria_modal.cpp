/*
 * Records one cash entry against the open register from a single amount field typed with two
 * decimals. The amount is read back as a number and passed, with the category id and the operation
 * given at construction, to the entries controller's create call. ChangeOutcome::send runs that
 * call and later shows its success card or error dialog over the navigator. The dialog pops back
 * to the first route at once, without waiting for the server.
 */
#include "app/views/cashier/sangria_modal.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/controllers/controller_binding.h"
#include "app/controllers/entry_controller.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/views/change_outcome.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/custom_number_text_input_formatter.h"

SangriaModal::SangriaModal(std::optional<qint64> categoryId, QString operation, const QString &title,
                           QWidget *parent)
    : ModalDialog(QStringLiteral("sangriaModal"), QStringLiteral("Realizar ") + title, parent)
    , m_categoryId(categoryId)
    , m_operation(std::move(operation))
    , m_controller(bindController<EntriesController>(this))
{
    setMinimumWidth(360);
    addLabel(QStringLiteral("sangriaAmountLabel"), QStringLiteral("Valor em dinheiro"));
    m_amount = addField(QStringLiteral("sangriaAmountField"), QStringLiteral("Valor em dinheiro"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The formatter is parented to the field, so the field owns it. The 2 is the number of
    // decimals it keeps, and realize reads the text back through the same class.
    new CustomNumberTextInputFormatter(m_amount, 2);
    connect(m_amount, &QLineEdit::returnPressed, this, &SangriaModal::realize);
    keepEnter(m_amount);

    auto *realizeButton =
        addButton(QStringLiteral("sangriaRealizeButton"), QStringLiteral("Realizar"), AppTheme::primary());
    auto *close = addButton(QStringLiteral("sangriaCloseButton"), QStringLiteral("Fechar"), AppTheme::disabled());
    connect(realizeButton, &QPushButton::clicked, this, &SangriaModal::realize);
    setDefaultButton(realizeButton);
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setFocusProxy(m_amount);
    m_amount->setFocus();
}

SangriaModal::~SangriaModal() = default;

void SangriaModal::realize()
{
    // An empty or unreadable amount gives no value. The click then does nothing: no request is
    // sent and the dialog stays open.
    const std::optional<double> amount = CustomNumberTextInputFormatter::readValue(m_amount->text());
    if (!amount)
        return;
    // Taken before sending so the outcome has a window to open over after this dialog is gone.
    // With a null navigator the request still runs, but show returns early and nothing is shown.
    Navigator *navigator = navigatorOf(this);
    ChangeOutcome{QStringLiteral("Realizado com sucesso!"),
                    QStringLiteral("Não foi possivel realizar! Tente novamente!"), std::nullopt}
        .send(m_controller, navigator, QStringLiteral("Register entry"),
              [categoryId = m_categoryId, amount = *amount, operation = m_operation](EntriesController &entries) {
                  return entries.create(categoryId, QString(), amount, operation);
              });
    // This runs right after the request starts, not after its answer, so the outcome opens over
    // the first route.
    if (navigator)
        navigator->popUntilFirst();
}
