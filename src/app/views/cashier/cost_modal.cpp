/*
 * Records a new expense from an amount, an optional category and a free description. The
 * constructor lays out the fields and starts the category fetch. setCategories refills the combo
 * box in list order with no selection, and user choices store a copy of the chosen category
 * through selectCategory. confirm sends nothing while the amount is unreadable. Otherwise it sends
 * the entry through ChangeOutcome with no destination and closes.
 */
#include "app/views/cashier/cost_modal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/entry_controller.h"
#include "app/routes/navigator_of.h"
#include "app/views/change_outcome.h"
#include "app/widgets/accessible_combo_box.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/custom_number_text_input_formatter.h"

CostModal::CostModal(QWidget *parent)
    : ModalDialog(QStringLiteral("costModal"), QStringLiteral("NOVO LANÇAMENTO"), parent)
    , m_controller(bindController<EntriesController>(this))
{
    setMinimumWidth(400);
    body()->setSpacing(0);
    addLabel(QStringLiteral("costAmountLabel"), QStringLiteral("Informe um Valor"));
    body()->addSpacing(8);
    m_amount = addField(QStringLiteral("costAmountField"), QStringLiteral("Informe um Valor"), QStringLiteral("R$"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The formatter keeps two decimal places, and confirm reads the value back through the same
    // class.
    new CustomNumberTextInputFormatter(m_amount, 2);
    body()->addSpacing(10);
    addLabel(QStringLiteral("costCategoryLabel"), QStringLiteral("Informe a categoria"));
    body()->addSpacing(10);
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("costCategoryField"));
    AccessibleComboBox::name(m_category, QStringLiteral("Informe a categoria"));
    // The placeholder stays visible while the current index is -1, which setCategories restores
    // after each refill.
    m_category->setPlaceholderText(QStringLiteral("Selecione uma Categoria"));
    m_category->setFixedWidth(500);
    body()->addWidget(m_category);
    body()->addSpacing(10);
    addLabel(QStringLiteral("costDescriptionLabel"), QStringLiteral("Informe a descrição"));
    body()->addSpacing(10);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("costDescriptionField"));
    m_description->setAccessibleName(QStringLiteral("Informe a descrição"));
    m_description->setPlaceholderText(QStringLiteral("Observações"));
    m_description->setMinimumHeight(80);
    // Stretch 1 gives the description all the height the dialog gains.
    body()->addWidget(m_description, 1);
    // activated fires only on a user choice, so the programmatic index changes in setCategories
    // never reach selectCategory.
    connect(m_category, &QComboBox::activated, this, &CostModal::selectCategory);

    auto *close = addButton(QStringLiteral("costCloseButton"), QStringLiteral("Fechar"), AppTheme::disabled());
    auto *confirmButton =
        addButton(QStringLiteral("costConfirmButton"), QStringLiteral("Confirmar"), AppTheme::primary());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &CostModal::confirm);
    // As the default button, "Confirmar" is triggered by Enter.
    setDefaultButton(confirmButton);
    setFocusProxy(m_amount);
    m_amount->setFocus();
    fetchCategories();
}

CostModal::~CostModal() = default;

QString CostModal::truncateString(const QString &text, int length)
{
    // With length 38, a 40-character name becomes its first 38 characters plus "...", 41 in all. A
    // name of exactly 38 characters is kept as is.
    return text.size() > length ? text.left(length) + QStringLiteral("...") : text;
}

void CostModal::fetchCategories()
{
    startWithoutWaiting(m_controller, this, QStringLiteral("Expense categories"),
                        [](std::shared_ptr<EntriesController> controller,
                           QPointer<CostModal> dialog) -> QCoro::Task<> {
                            QList<Categorie> categories = co_await controller->categories();
                            // Categories that arrive after the dialog is gone are dropped.
                            if (dialog)
                                dialog->setCategories(std::move(categories));
                        });
}

void CostModal::setCategories(QList<Categorie> categories)
{
    m_categories = std::move(categories);
    // The selection is cleared with the list, so a category from an earlier list can never be
    // sent.
    m_selected.reset();
    m_category->clear();
    for (const Categorie &category : std::as_const(m_categories))
        m_category->addItem(truncateString(category.name.value_or(QString()), kCategoryNameLength));
    m_category->setCurrentIndex(-1);
}

void CostModal::selectCategory(int index)
{
    // Out-of-range indices, including -1, leave the previous selection in place.
    if (index >= 0 && index < m_categories.size())
        m_selected = m_categories.at(index);
}

void CostModal::confirm()
{
    const std::optional<double> amount = CustomNumberTextInputFormatter::readValue(m_amount->text());
    // An unreadable amount sends nothing and leaves the dialog open, with no message.
    if (!amount)
        return;
    // Both "no category chosen" and "chosen category without id" send 0.
    const qint64 categoryId = m_selected ? m_selected->id.value_or(0) : 0;
    // std::nullopt means no destination follows the outcome, unlike the close, which leads to the
    // sales list.
    ChangeOutcome{QStringLiteral("Realizado com sucesso!"),
                    QStringLiteral("Não foi possivel realizar! Tente novamente!"), std::nullopt}
        .send(m_controller, navigatorOf(this), QStringLiteral("Register entry"),
              [categoryId, description = m_description->toPlainText(), amount = *amount](EntriesController &entries) {
                  // The fourth argument to create is always an empty string here.
                  return entries.create(categoryId, description, amount, QString());
              });
    closeDialog();
}
