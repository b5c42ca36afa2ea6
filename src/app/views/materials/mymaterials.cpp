/*
 * Builds the materials section: a search row with a new-material button, a grid of pulsing
 * placeholders, and a table that replaces them when the loading timer fires. Each load keeps only
 * the latest answer in m_allMaterials and refilters it by the field's text into
 * m_filteredMaterials, which the model shows. Typing refilters the same list. Adjust on a row, or
 * a new material, opens a dialog whose callbacks reload the list.
 */
#include "app/views/materials/mymaterials.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/materials_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/pulsing_placeholder.h"
#include "app/widgets/record_table.h"

namespace {

const QString kMaterialAdjustAction = QStringLiteral("Adjust");
constexpr int kColumns = 4;
// The last, unnamed column holds the AJUSTE button; it is fixed at 110 pixels while the other
// columns stretch.
constexpr int kMaterialAdjustColumn = 3;

// A missing quantity shows "-", and 12 shows "12".
QString quantityText(const std::optional<qint64> &quantity)
{
    return quantity ? QString::number(*quantity) : QStringLiteral("-");
}

QList<RowAction> materialActions()
{
    return {RowAction::outlinedWord(kMaterialAdjustAction, QStringLiteral("AJUSTE"), kMaterialAdjustColumn,
                                    AppTheme::primary(), 84)};
}

QList<RecordColumn<Mymaterial>> materialColumns()
{
    using Column = RecordColumn<Mymaterial>;
    return {
        Column(QStringLiteral("Nome"), [](const Mymaterial &m) { return m.name.value_or(QString()); }),
        Column(QStringLiteral("Quantidade Disponível"), [](const Mymaterial &m) { return quantityText(m.available); }),
        Column(QStringLiteral("Quantidade Mínima"),
               [](const Mymaterial &m) { return quantityText(m.minimumQuantity); }),
        Column(QString(), {}, Qt::AlignRight | Qt::AlignVCenter),
    };
}

} // namespace

Mymaterials::Mymaterials(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<MaterialsController>(this))
{
    setObjectName(QStringLiteral("mymaterials"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    auto *title = new QLabel(QStringLiteral("INSUMOS"), this);
    title->setObjectName(QStringLiteral("materialsTitle"));
    AppStyle::setRole(title, QStringLiteral("title"));
    layout->addWidget(title);

    auto *searchRow = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("materialsSearchField"));
    m_search->setAccessibleName(QStringLiteral("Pesquisar insumos"));
    m_search->setPlaceholderText(QStringLiteral("Pesquisar"));
    m_search->addAction(Icons::icon(Icons::Glyph::Search, AppTheme::searchGrey()), QLineEdit::LeadingPosition);
    if (auto *icon = m_search->findChild<QToolButton *>()) {
        icon->setObjectName(QStringLiteral("materialsSearchIcon"));
        icon->setAccessibleName(QStringLiteral("Pesquisar"));
    }
    m_search->setMinimumHeight(40);
    searchRow->addWidget(m_search, 1);
    m_newButton = new QPushButton(QStringLiteral("NOVO INSUMO"), this);
    m_newButton->setObjectName(QStringLiteral("materialsNewButton"));
    m_newButton->setAccessibleName(QStringLiteral("NOVO INSUMO"));
    m_newButton->setAutoDefault(false);
    AppStyle::setRole(m_newButton, QStringLiteral("outlinedAction"));
    m_newButton->setMinimumHeight(40);
    searchRow->addWidget(m_newButton);
    layout->addLayout(searchRow);

    // The placeholder rows scroll rather than stretch a small window.
    m_placeholderArea = new QScrollArea(this);
    m_placeholderArea->setObjectName(QStringLiteral("materialsPlaceholderArea"));
    m_placeholderArea->setAccessibleName(QStringLiteral("Carregando"));
    m_placeholderArea->setFrameShape(QFrame::NoFrame);
    m_placeholderArea->setWidgetResizable(true);
    m_placeholder = buildPlaceholder();
    m_placeholderArea->setWidget(m_placeholder);
    layout->addWidget(m_placeholderArea, 1);
    m_table = buildTable();
    // The table starts hidden under the placeholders, and finishLoading swaps them.
    m_table->hide();
    layout->addWidget(m_table, 1);

    connect(m_search, &QLineEdit::textChanged, this, &Mymaterials::filterMaterials);
    connect(m_newButton, &QPushButton::clicked, this, &Mymaterials::openNewMaterial);
    // The swap is timed, not tied to the load. A quick answer still waits for kLoadingMs, and a
    // slow one leaves the table empty until it arrives.
    QTimer::singleShot(kLoadingMs, this, &Mymaterials::finishLoading);
    fetchMaterials();
}

Mymaterials::~Mymaterials() = default;

QWidget *Mymaterials::buildPlaceholder()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("materialsPlaceholder"));
    box->setAccessibleName(QStringLiteral("Carregando"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    // The vertical gap is kRowHeight less 16, tied to the same constant as the table's fixed row
    // height.
    grid->setVerticalSpacing(kRowHeight - 16);
    // This fills kPlaceholderRows rows of kColumns (4) placeholders, one per table column.
    for (int row = 0; row < kPlaceholderRows; ++row) {
        for (int column = 0; column < kColumns; ++column)
            grid->addWidget(new PulsingPlaceholder(box), row, column);
    }
    return box;
}

RecordTable *Mymaterials::buildTable()
{
    m_model = new RecordTableModel<Mymaterial>(materialColumns(), this);
    // Only a material with an id gets the AJUSTE button, the same condition onAction checks.
    m_model->setRowActions([](const Mymaterial &m) { return m.id ? QStringList{kMaterialAdjustAction} : QStringList(); });
    auto *table = new RecordTable(materialActions(), QStringLiteral("materials"), this);
    table->setObjectName(QStringLiteral("materialsTable"));
    table->setModel(m_model);
    QTableView *view = table->view();
    view->setObjectName(QStringLiteral("materialsTableView"));
    view->setAccessibleName(QStringLiteral("Insumos"));
    view->setShowGrid(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(kMaterialAdjustColumn, QHeaderView::Fixed);
    view->horizontalHeader()->resizeSection(kMaterialAdjustColumn, 110);
    // A row out of range gets an empty description instead of a read past the model.
    table->setRowDescription([this](int row) {
        return row >= 0 && row < m_model->rowCount() ? m_model->record(row).name.value_or(QString()) : QString();
    });
    connect(table, &RecordTable::actionTriggered, this, &Mymaterials::onAction);
    return table;
}

// The placeholders go after a fixed second, whether or not a list has come.
void Mymaterials::finishLoading()
{
    m_loading = false;
    m_placeholderArea->hide();
    m_table->show();
}

QList<Mymaterial> Mymaterials::filtered(const QList<Mymaterial> &materials, const QString &text)
{
    // Both sides are lower-cased on every call, so "cim" keeps "Cimento". An absent name counts as
    // empty and matches only an empty search.
    const QString wanted = text.toLower();
    QList<Mymaterial> kept;
    for (const Mymaterial &material : materials) {
        if (material.name.value_or(QString()).toLower().contains(wanted))
            kept.append(material);
    }
    return kept;
}

// A failed load keeps the lists as they were.
void Mymaterials::fetchMaterials()
{
    // Each load takes a new ticket. An answer whose ticket is no longer the latest, or whose
    // screen is gone, is dropped, so a slower earlier load cannot replace a newer list.
    const LatestAnswer::Ticket ticket = m_loads.next();
    startWithoutWaiting(m_controller, this, QStringLiteral("Materials"),
                        [ticket](std::shared_ptr<MaterialsController> controller,
                                 QPointer<Mymaterials> screen) -> QCoro::Task<> {
                            QList<Mymaterial> materials = co_await controller->materials();
                            if (!screen || !screen->m_loads.isLatest(ticket))
                                co_return;
                            screen->m_allMaterials = std::move(materials);
                            // Refiltering with the field's current text keeps what the user typed
                            // applied to the new list.
                            screen->filterMaterials(screen->m_search->text());
                        });
}

void Mymaterials::filterMaterials(const QString &text)
{
    m_filteredMaterials = filtered(m_allMaterials, text);
    // The model receives the filtered list here, never m_allMaterials directly.
    m_model->updateRecords(m_filteredMaterials);
}

void Mymaterials::refreshTable()
{
    // The reload waits kRefreshDelayMs and is cancelled if the screen is destroyed first, since
    // the screen is the timer's context.
    QTimer::singleShot(kRefreshDelayMs, this, &Mymaterials::fetchMaterials);
}

void Mymaterials::onAction(const QString &actionId, int row)
{
    // Rows outside the model are ignored before any record is read.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const Mymaterial &material = m_model->record(row);
    if (actionId == kMaterialAdjustAction && material.id)
        openFit(*material.id);
}

// However the dialog closes, the list loads at once.
void Mymaterials::openNewMaterial()
{
    // The route's callback schedules the delayed reload, and the destroyed connection reloads at
    // once. When both run, the tickets let only the answer to the newest of those loads apply. A
    // null result from openOver makes no connection.
    if (QWidget *dialog = openOver(this, Routes::newMaterials(this, [this] { refreshTable(); })))
        connect(dialog, &QObject::destroyed, this, &Mymaterials::fetchMaterials);
}

void Mymaterials::openFit(qint64 materialId)
{
    // After an adjustment the callback schedules the delayed reload.
    openOver(this, Routes::fit(this, materialId, [this] { refreshTable(); }));
}
