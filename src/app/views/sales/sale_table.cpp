#include "app/views/sales/sale_table.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/views/sales/sale_rows_model.h"
#include "app/widgets/icons.h"

namespace {

// Whether a row's actions cell holds the discount button.
constexpr char kDiscountable[] = "discountable";

QWidget *cellBox(QWidget *parent, Qt::Alignment alignment)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    if (alignment)
        layout->setAlignment(alignment);
    return box;
}

} // namespace

const QStringList &SaleTable::headers()
{
    return SaleRowsModel::headers();
}

SaleTable::SaleTable(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleTable"));

    m_model = new SaleRowsModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("saleRowsTable"));
    m_table->setAccessibleName(QStringLiteral("Itens da venda"));
    m_table->setProperty("role", "saleRows");
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(SaleRowsModel::Product, QHeaderView::Stretch);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setTabKeyNavigation(false);
    m_table->installEventFilter(this);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &SaleTable::refreshActions);

    m_selected = new QLabel(this);
    m_selected->setObjectName(QStringLiteral("saleRowSelected"));
    // A long name is elided rather than widening the counter's left part.
    m_selected->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_selected->installEventFilter(this);
    m_decrease = barButton(QStringLiteral("saleRowDecrease"), QStringLiteral("Diminuir quantidade"));
    m_increase = barButton(QStringLiteral("saleRowIncrease"), QStringLiteral("Aumentar quantidade"));
    m_discount = barButton(QStringLiteral("saleRowDiscount"), QStringLiteral("Desconto"));
    m_combo = barButton(QStringLiteral("saleRowCombo"), QStringLiteral("Itens do combo"));
    m_remove = barButton(QStringLiteral("saleRowRemove"), QStringLiteral("Remover item"));
    connect(m_decrease, &QPushButton::clicked, this, [this] { act(&SaleTable::decreaseRequested); });
    connect(m_increase, &QPushButton::clicked, this, [this] { act(&SaleTable::increaseRequested); });
    connect(m_discount, &QPushButton::clicked, this, [this] { act(&SaleTable::discountRequested); });
    connect(m_combo, &QPushButton::clicked, this, [this] { act(&SaleTable::comboDetailsRequested); });
    connect(m_remove, &QPushButton::clicked, this, [this] { act(&SaleTable::removeRequested); });

    auto *bar = new QHBoxLayout;
    bar->setSpacing(8);
    bar->addWidget(m_selected, 1);
    for (QPushButton *button : {m_decrease, m_increase, m_discount, m_combo, m_remove})
        bar->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_table, 1);
    layout->addLayout(bar);
    refreshActions();
}

// Only what changed is redrawn: the rows that stay keep their cell widgets
// while the kind of row in that place stays the same.
void SaleTable::setRows(const SaleRows &rows)
{
    const int current = currentRow();
    m_model->showRows(rows);
    for (int row = 0; row < rows.count(); ++row)
        showRowWidgets(row, rows.at(row));
    if (!rows.isEmpty())
        setCurrentRow(qBound(0, current, rows.count() - 1));
    refreshActions();
}

int SaleTable::currentRow() const
{
    const int row = m_table->currentIndex().row();
    return row >= 0 && row < m_model->records().size() ? row : -1;
}

void SaleTable::setCurrentRow(int row)
{
    if (row >= 0 && row < m_model->records().size())
        m_table->setCurrentIndex(m_model->index(row, SaleRowsModel::Code));
    refreshActions();
}

QWidget *SaleTable::cellWidget(int row, int column) const
{
    return m_table->indexWidget(m_model->index(row, column));
}

bool SaleTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A disabled button does nothing on click: a weighed row has no "-" nor "+".
        QPushButton *button = key->key() == Qt::Key_Minus  ? m_decrease
                              : key->key() == Qt::Key_Plus ? m_increase
                              : key->key() == Qt::Key_Delete ? m_remove
                                                             : nullptr;
        if (button) {
            if (!m_rowKeysAllowed || m_rowKeysAllowed())
                button->click();
            return true;
        }
    }
    if (watched == m_selected && event->type() == QEvent::Resize)
        showSelectedName();
    return QWidget::eventFilter(watched, event);
}

void SaleTable::showRowWidgets(int row, const SaleRow &saleRow)
{
    const QModelIndex product = m_model->index(row, SaleRowsModel::Product);
    if (saleRow.isCombo() != (m_table->indexWidget(product) != nullptr))
        m_table->setIndexWidget(product, saleRow.isCombo() ? productCell(row) : nullptr);
    const QModelIndex quantity = m_model->index(row, SaleRowsModel::Quantity);
    if (saleRow.isWeighed() == (m_table->indexWidget(quantity) != nullptr))
        m_table->setIndexWidget(quantity, saleRow.isWeighed() ? nullptr : quantityCell(row));
    const QModelIndex actionsIndex = m_model->index(row, SaleRowsModel::Actions);
    const QWidget *actions = m_table->indexWidget(actionsIndex);
    if (!actions || actions->property(kDiscountable).toBool() == saleRow.isCombo())
        m_table->setIndexWidget(actionsIndex, actionsCell(row, saleRow));
}

// The cells' texts stay the table's own; the cell widgets only add buttons
// beside them.
QWidget *SaleTable::productCell(int row)
{
    QWidget *box = cellBox(m_table, Qt::AlignRight | Qt::AlignVCenter);
    QPushButton *combo = cellButton(QStringLiteral("saleCellCombo%1").arg(row), QStringLiteral("Itens do combo"), {});
    combo->setIcon(Icons::icon(Icons::Glyph::List, QColor(0x00, 0x37, 0x4b)));
    connect(combo, &QPushButton::clicked, this, [this, row] { emit comboDetailsRequested(row); });
    box->layout()->addWidget(combo);
    return box;
}

QWidget *SaleTable::quantityCell(int row)
{
    QWidget *box = cellBox(m_table, {});
    QPushButton *minus = cellButton(QStringLiteral("saleCellDecrease%1").arg(row),
                                    QStringLiteral("Diminuir quantidade"), QStringLiteral("−"));
    QPushButton *plus = cellButton(QStringLiteral("saleCellIncrease%1").arg(row),
                                   QStringLiteral("Aumentar quantidade"), QStringLiteral("+"));
    connect(minus, &QPushButton::clicked, this, [this, row] { emit decreaseRequested(row); });
    connect(plus, &QPushButton::clicked, this, [this, row] { emit increaseRequested(row); });
    auto *layout = static_cast<QHBoxLayout *>(box->layout());
    layout->addWidget(minus);
    layout->addStretch();
    layout->addWidget(plus);
    return box;
}

QWidget *SaleTable::actionsCell(int row, const SaleRow &saleRow)
{
    QWidget *box = cellBox(m_table, Qt::AlignRight | Qt::AlignVCenter);
    box->setProperty(kDiscountable, !saleRow.isCombo());
    if (!saleRow.isCombo()) {
        QPushButton *discount =
            cellButton(QStringLiteral("saleCellDiscount%1").arg(row), QStringLiteral("Desconto"), {}, "rowMoney");
        discount->setIcon(Icons::icon(Icons::Glyph::Money, Qt::white));
        connect(discount, &QPushButton::clicked, this, [this, row] { emit discountRequested(row); });
        box->layout()->addWidget(discount);
    }
    QPushButton *remove =
        cellButton(QStringLiteral("saleCellRemove%1").arg(row), QStringLiteral("Remover item"), {}, "rowDelete");
    remove->setIcon(Icons::icon(Icons::Glyph::Delete, Qt::white));
    connect(remove, &QPushButton::clicked, this, [this, row] { emit removeRequested(row); });
    box->layout()->addWidget(remove);
    return box;
}

// Buttons inside cells are for the mouse only: the keyboard reaches the same
// actions through the bar under the table.
QPushButton *SaleTable::cellButton(const QString &objectName, const QString &accessibleName, const QString &text,
                                   const char *role)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(32, 32);
    button->setProperty("role", role);
    return button;
}

QPushButton *SaleTable::barButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("role", "outlinedAction");
    return button;
}

void SaleTable::refreshActions()
{
    const int row = currentRow();
    const bool has = row >= 0;
    const SaleRow *saleRow = has ? &m_model->record(row) : nullptr;
    m_selectedName = has ? QStringLiteral("Item selecionado: ") + saleRow->name : QString();
    showSelectedName();
    m_decrease->setEnabled(has && !saleRow->isWeighed());
    m_increase->setEnabled(has && !saleRow->isWeighed());
    m_discount->setEnabled(has && !saleRow->isCombo());
    m_combo->setVisible(has && saleRow->isCombo());
    m_remove->setEnabled(has);
    for (QPushButton *button : {m_decrease, m_increase, m_discount, m_combo, m_remove})
        button->setAccessibleDescription(has ? saleRow->name : QString());
}

void SaleTable::showSelectedName()
{
    m_selected->setAccessibleName(m_selectedName);
    m_selected->setText(m_selected->fontMetrics().elidedText(m_selectedName, Qt::ElideRight, m_selected->width()));
}

void SaleTable::act(void (SaleTable::*signal)(int))
{
    const int row = currentRow();
    if (row >= 0)
        emit(this->*signal)(row);
}
