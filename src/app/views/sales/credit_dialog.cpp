/*
 * The credit-card payment dialog. It shows the amount, a parcel count the arrows change within
 * kFirstParcel to kLastParcel, the value of each parcel, a grid of card-brand tiles and an NSU
 * field. The brands are fetched without waiting. The first non-empty list fixes their display
 * order, and every answer rebuilds the grid. Picking a tile stores its id, and refresh() redraws
 * count, parcel value and tile states. Confirming with no brand chosen only opens an alert;
 * otherwise the payment details go to onConfirm and the dialog closes.
 */
#include "app/views/sales/credit_dialog.h"

#include "app/widgets/app_style.h"
#include "platform/money_text.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/credit_controller.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/accessible_label.h"
#include "app/widgets/alert_dialog.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/network_image.h"

namespace {

// Positions in the fetched brand list, in the order the tiles show them; any position beyond the
// list's size is skipped.
constexpr std::array<int, 8> kBrandOrder{7, 5, 2, 3, 4, 1, 0, 6};
constexpr int kBrandColumns = 4;
constexpr int kTileWidth = 100;

// Text that does not parse, or that gives infinity or NaN, counts as zero. For example, "1234.50"
// reads as 1234.5 and "1.234,50" reads as 0.
double readReal(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok); // QString::toDouble reads the C locale
    return ok && std::isfinite(value) ? value : 0.0;
}

QLabel *boldLabel(QLabel *label)
{
    AppStyle::setWeight(label, AppStyle::Weight::Bold);
    return label;
}

} // namespace

CreditDialog::CreditDialog(QString amountText, std::function<void(PaymentDetails)> onConfirm, QWidget *parent)
    : ModalDialog(QStringLiteral("creditDialog"), QStringLiteral("Parcelamento"), parent)
    , m_amountText(std::move(amountText))
    , m_onConfirm(std::move(onConfirm))
    , m_controller(bindController<CreditController>(this))
    , m_value(readReal(m_amountText))
{
    setMinimumWidth(700);
    boldLabel(addLabel(QStringLiteral("creditAmountLabel"),
                       QStringLiteral("Valor a ser pago: R$ ") + MoneyText::brl(m_value)));

    auto *parcels = new QHBoxLayout;
    auto *parcelsLabel = new QLabel(QStringLiteral("Parcelas"), this);
    parcelsLabel->setObjectName(QStringLiteral("creditParcelsLabel"));
    auto *up = new QToolButton(this);
    up->setObjectName(QStringLiteral("creditParcelUpButton"));
    up->setAccessibleName(QStringLiteral("Aumentar parcelas"));
    up->setArrowType(Qt::UpArrow);
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("creditParcelCount"));
    AccessibleLabel::nameAfterCaption(m_countLabel, parcelsLabel->text());
    auto *down = new QToolButton(this);
    down->setObjectName(QStringLiteral("creditParcelDownButton"));
    down->setAccessibleName(QStringLiteral("Diminuir parcelas"));
    down->setArrowType(Qt::DownArrow);
    parcels->addWidget(parcelsLabel, 1);
    parcels->addWidget(up);
    parcels->addWidget(m_countLabel);
    parcels->addWidget(down);
    body()->addLayout(parcels);
    connect(up, &QToolButton::clicked, this, &CreditDialog::incrementParcela);
    connect(down, &QToolButton::clicked, this, &CreditDialog::decrementParcela);

    m_parcelLabel = addLabel(QStringLiteral("creditParcelValueLabel"), {});
    boldLabel(addLabel(QStringLiteral("creditBrandsLabel"), QStringLiteral("Créditos disponíveis:")));
    m_brandArea = new QWidget(this);
    m_brandArea->setObjectName(QStringLiteral("creditBrandArea"));
    m_brandGrid = new QGridLayout(m_brandArea);
    m_brandGrid->setHorizontalSpacing(76);
    m_brandGrid->setVerticalSpacing(20);
    m_brandGrid->setAlignment(Qt::AlignCenter);
    body()->addWidget(m_brandArea);
    addLabel(QStringLiteral("creditNsuLabel"), QStringLiteral("NSU"));
    m_nsu = addField(QStringLiteral("creditNsuField"), QStringLiteral("NSU"));

    auto *cancel = addButton(QStringLiteral("creditCancelButton"), QStringLiteral("Cancelar"), AppTheme::disabled());
    auto *confirmButton =
        addButton(QStringLiteral("creditConfirmButton"), QStringLiteral("Confirmar"), AppTheme::primary());
    connect(cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &CreditDialog::confirm);
    setDefaultButton(confirmButton);

    // The count and parcel labels and the brand area all exist by now; refresh() and the first
    // rebuild need them. Until brands arrive, the grid shows "Nenhum crédito disponível".
    refresh();
    rebuildBrandArea();
    fetchCredit();
}

CreditDialog::~CreditDialog() = default;

QList<Credit> CreditDialog::displayOrder(const QList<Credit> &brands)
{
    QList<Credit> ordered;
    // With three brands, only positions 2, 1 and 0 remain, so the tiles show the brands at 2, 1
    // and 0 in that order.
    for (int position : kBrandOrder) {
        if (position < brands.size())
            ordered.append(brands.at(position));
    }
    return ordered;
}

void CreditDialog::fetchCredit()
{
    startWithoutWaiting(m_controller, this, QStringLiteral("Card brands"),
                        [](std::shared_ptr<CreditController> controller,
                           QPointer<CreditDialog> dialog) -> QCoro::Task<> {
                            QList<Credit> brands = co_await controller->fetchCredit();
                            // A dialog closed before the answer arrives is skipped.
                            if (dialog)
                                dialog->setBrands(std::move(brands));
                        });
}

void CreditDialog::setBrands(QList<Credit> brands)
{
    m_allcredit = std::move(brands);
    // The order is taken once, from the first list that has brands.
    if (m_ordered.isEmpty() && !m_allcredit.isEmpty())
        m_ordered = displayOrder(m_allcredit);
    rebuildBrandArea();
}

void CreditDialog::incrementParcela()
{
    if (m_count < kLastParcel)
        ++m_count;
    refresh();
}

void CreditDialog::decrementParcela()
{
    if (m_count > kFirstParcel)
        --m_count;
    refresh();
}

double CreditDialog::parcelAmount() const
{
    // For example, 100.00 over 3 parcels gives 33.333…, which MoneyText rounds for display.
    return m_value / m_count;
}

void CreditDialog::refresh()
{
    m_countLabel->setText(QString::number(m_count));
    const QString each = m_amountText.isEmpty() ? QStringLiteral("0,00") : MoneyText::brl(parcelAmount());
    m_parcelLabel->setText(QStringLiteral("Valor da parcela: R$ ") + each);
    for (auto *tile : m_brandArea->findChildren<QPushButton *>()) {
        // Tiles are matched to the choice through their brandId property, so the selection
        // survives a rebuild of the grid.
        const bool selected = m_selected && tile->property("brandId").toLongLong() == *m_selected;
        // The dialog's card draws a shadow: an opaque effect inside it would
        // draw nothing, so the chosen tile has none.
        if (selected) {
            tile->setGraphicsEffect(nullptr);
        } else if (!tile->graphicsEffect()) {
            auto *half = new QGraphicsOpacityEffect(tile);
            half->setOpacity(0.5);
            tile->setGraphicsEffect(half);
        }
        // Overrides the toggle of a checkable tile, so clicking the chosen tile again leaves it
        // checked.
        tile->setChecked(selected);
    }
}

void CreditDialog::rebuildBrandArea()
{
    // Takes every layout item out of the grid and deletes its widget, which removes old tiles or
    // the empty-list label before the grid is refilled.
    while (QLayoutItem *item = m_brandGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_allcredit.isEmpty()) {
        auto *none = new QLabel(QStringLiteral("Nenhum crédito disponível"), m_brandArea);
        none->setObjectName(QStringLiteral("creditNoBrandsLabel"));
        m_brandGrid->addWidget(none, 0, 0, Qt::AlignCenter);
        return;
    }
    for (int i = 0; i < m_ordered.size(); ++i) {
        const Credit &brand = m_ordered.at(i);
        // A brand without an id becomes tile -1.
        const qint64 id = brand.id.value_or(-1);
        auto *tile = new QPushButton(m_brandArea);
        tile->setObjectName(QStringLiteral("creditBrand_%1").arg(id));
        tile->setAccessibleName(brand.name.value_or(QStringLiteral("Bandeira")));
        tile->setProperty("brandId", id);
        tile->setCheckable(true);
        tile->setAutoDefault(false);
        AppStyle::setRole(tile, "brandTile");
        tile->setFixedWidth(kTileWidth);
        tile->setMinimumHeight(64);
        tile->setCursor(Qt::PointingHandCursor);
        auto *image = new NetworkImage(QUrl(brand.imageUrl.value_or(QString())), 60, tile);
        image->setObjectName(QStringLiteral("creditBrandImage"));
        auto *tileLayout = new QVBoxLayout(tile);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        tileLayout->addWidget(image, 0, Qt::AlignCenter);
        connect(tile, &QPushButton::clicked, this, [this, id] { selectBrand(id); });
        // Four tiles per row: with 6 brands, row 0 holds columns 0–3 and row 1 holds columns 0–1.
        m_brandGrid->addWidget(tile, i / kBrandColumns, i % kBrandColumns, Qt::AlignCenter);
    }
    // New tiles get their opacity and checked state from the current selection.
    refresh();
}

void CreditDialog::selectBrand(qint64 id)
{
    m_selected = id;
    refresh();
}

void CreditDialog::confirm()
{
    if (!m_selected) {
        AlertDialog::open(navigatorOf(this), QStringLiteral("creditNoBrandDialog"),
                          QStringLiteral("Selecione uma bandeira válida!"));
        return;
    }
    PaymentDetails details;
    details.flagId = QString::number(*m_selected);
    details.parcelCount = QString::number(m_count);
    // The value is read from the text again and formatted in the C locale with two decimals, so
    // 100 over 3 parcels gives "33.33".
    details.parcelValue = QString::number(readReal(m_amountText) / m_count, 'f', 2);
    details.nsuText = m_nsu->text();
    if (m_onConfirm)
        m_onConfirm(details);
    // Closing comes after the callback, and only on this path.
    closeDialog();
}
