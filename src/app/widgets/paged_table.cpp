/*
 * Puts a RecordTable on top of a PageRowsModel and adds page controls beneath it. The table only
 * ever sees the page model, and the source model is set on the page model. Rows that the table
 * reports through actionTriggered are turned into source rows before being re-emitted, and blank
 * places are dropped. Each pageChanged refreshes the range label and the enabled state of the two
 * buttons. fitHeight works out a full page's height from the row height, header, scroll bar and
 * frame; sizeHint asks for that height while the table's minimum stays at three rows at most.
 */
#include "app/widgets/paged_table.h"

#include "app/widgets/record_table_model.h"
#include "app/widgets/row_actions_delegate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/widgets/page_rows_model.h"
#include "app/widgets/record_table.h"

PagedTable::PagedTable(QList<RowAction> actions, const QString &namePrefix, QWidget *parent, int pageSize)
    : QWidget(parent)
{
    m_pages = new PageRowsModel(pageSize, this);
    m_table = new RecordTable(std::move(actions), namePrefix + QStringLiteral("Row"), this);
    m_table->setModel(m_pages);
    // Paging, not scrolling through the list, moves between records, so the vertical scroll bar is
    // never shown.
    m_table->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Actions on blank places are dropped. The rest are re-emitted with the row turned into a
    // source row: place 2 on page 1 with a page size of 10 becomes source row 12.
    connect(m_table, &RecordTable::actionTriggered, this, [this](const QString &actionId, int row) {
        const int source = m_pages->sourceRow(row);
        if (source >= 0)
            emit actionTriggered(actionId, source);
    });

    // The table sits in its own frame so that setHeader can insert a title above it inside the
    // same frame.
    m_frame = new QFrame(this);
    m_frameLayout = new QVBoxLayout(m_frame);
    m_frameLayout->setContentsMargins(0, 0, 0, 0);
    m_frameLayout->setSpacing(0);
    m_frameLayout->addWidget(m_table);

    m_range = new QLabel(this);
    m_range->setObjectName(namePrefix + QStringLiteral("Range"));
    m_previous = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QString(), this);
    m_previous->setObjectName(namePrefix + QStringLiteral("Previous"));
    m_previous->setAccessibleName(QStringLiteral("Página anterior"));
    m_previous->setToolTip(m_previous->accessibleName());
    m_next = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), QString(), this);
    m_next->setObjectName(namePrefix + QStringLiteral("Next"));
    m_next->setAccessibleName(QStringLiteral("Próxima página"));
    m_next->setToolTip(m_next->accessibleName());
    // The buttons are not auto-default, so they do not become a dialog's default button when they
    // take focus.
    for (QPushButton *button : {m_previous, m_next}) {
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
    }
    // Stepping past either end is harmless: PageRowsModel::setPage clamps the page and ignores an
    // unchanged one.
    connect(m_previous, &QPushButton::clicked, this, [this] { setPage(page() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { setPage(page() + 1); });
    connect(m_pages, &PageRowsModel::pageChanged, this, &PagedTable::refreshControls);

    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addStretch();
    controls->addWidget(m_range);
    controls->addSpacing(16);
    controls->addWidget(m_previous);
    controls->addWidget(m_next);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_frame);
    layout->addLayout(controls);
    // Run once here so the label reads "0 de 0" and both buttons start disabled before any model
    // is set, since an empty source still counts one page.
    refreshControls();
}

QTableView *PagedTable::view() const
{
    return m_table->view();
}

void PagedTable::setModel(QAbstractItemModel *model)
{
    RowActionCells::name(model, m_table->delegate()->actions());
    m_pages->setSourceModel(model);
    fitHeight();
}

void PagedTable::setHeader(QWidget *header)
{
    // The header becomes a child of the frame and goes in above the table; a later call stacks its
    // header above the earlier one.
    header->setParent(m_frame);
    m_frameLayout->insertWidget(0, header);
}

void PagedTable::setRowHeight(int height)
{
    // Default and minimum are set together so rows cannot shrink below the height that fitHeight
    // counts on.
    view()->verticalHeader()->setDefaultSectionSize(height);
    view()->verticalHeader()->setMinimumSectionSize(height);
    fitHeight();
}

void PagedTable::fitHeight()
{
    QTableView *table = view();
    // Example: 10 places of 40 pixels, a 30-pixel header, a 16-pixel scroll bar and a 1-pixel
    // frame give a page height of 400+30+16+2 = 448 and a minimum of 120+30+16+2 = 168.
    const int rows = table->verticalHeader()->defaultSectionSize() * m_pages->pageSize();
    const int header = table->horizontalHeader()->isHidden() ? 0 : table->horizontalHeader()->sizeHint().height();
    const int scrollBar = table->horizontalScrollBar()->sizeHint().height();
    const int frame = 2 * table->frameWidth();
    m_pageHeight = rows + header + scrollBar + frame;
    // A minimum of the whole page would hold the window taller than the screen.
    const int fewRows = table->verticalHeader()->defaultSectionSize() * std::min(m_pages->pageSize(), 3);
    table->setMinimumHeight(fewRows + header + scrollBar + frame);
    updateGeometry();
}

QSize PagedTable::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // The layout's hint already counts the table at its own hint or minimum. Only the shortfall up
    // to a full page is added, and never a negative amount.
    hint.rheight() += std::max(0, m_pageHeight - view()->sizeHint().expandedTo(view()->minimumSize()).height());
    return hint;
}

int PagedTable::page() const
{
    return m_pages->page();
}

int PagedTable::pageCount() const
{
    return m_pages->pageCount();
}

void PagedTable::setPage(int page)
{
    m_pages->setPage(page);
}

int PagedTable::sourceRow(int row) const
{
    return m_pages->sourceRow(row);
}

int PagedTable::currentSourceRow() const
{
    const int row = m_table->currentRow();
    // No current row, or a blank place, gives −1.
    return row < 0 ? -1 : m_pages->sourceRow(row);
}

void PagedTable::refreshControls()
{
    const QAbstractItemModel *source = m_pages->sourceModel();
    const int total = source ? source->rowCount() : 0;
    // The label counts from 1: page 2 with a page size of 10 and 25 rows reads "21–25 de 25",
    // because the end of the last page is capped at the total.
    const int first = page() * m_pages->pageSize();
    const int last = std::min(total, first + m_pages->pageSize());
    m_range->setText(total == 0 ? QStringLiteral("0 de 0")
                                : QStringLiteral("%1–%2 de %3").arg(first + 1).arg(last).arg(total));
    m_range->setAccessibleName(m_range->text());
    m_previous->setEnabled(page() > 0);
    m_next->setEnabled(page() + 1 < pageCount());
}
