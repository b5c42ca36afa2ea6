#pragma once

#include <QList>
#include <QWidget>

#include "app/widgets/row_action.h"

class QAbstractItemModel;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;
class PageRowsModel;
class RecordTable;

// A record table that shows its model a page at a time: pageSize places per
// page (blank places after the last row of the last page), an optional
// header above the columns, and under the table the page controls: which
// rows are shown and buttons for the previous and next page. Rows and
// actions are told in the source model's rows.
class PagedTable : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultPageSize = 10;

    // namePrefix names the controls: prefix + "Previous", "Next", "Range",
    // and the row action bar's buttons (prefix + action id).
    PagedTable(QList<RowAction> actions, const QString &namePrefix, QWidget *parent = nullptr,
               int pageSize = kDefaultPageSize);

    // The whole list; the table shows its first page.
    void setModel(QAbstractItemModel *model);
    // A widget shown inside the table's frame, above the column headers (the table's title).
    void setHeader(QWidget *header);
    // Rows of that height; the table asks to be as high as its page, and in a
    // shorter window scrolls its rows inside a few rows' height.
    void setRowHeight(int height);

    QSize sizeHint() const override;

    RecordTable *table() const { return m_table; }
    QTableView *view() const;
    PageRowsModel *pageModel() const { return m_pages; }
    int page() const;
    int pageCount() const;
    void setPage(int page);
    // The source row shown at a place of the page, -1 for a blank place.
    int sourceRow(int row) const;
    // The source row of the table's current row, -1 for none.
    int currentSourceRow() const;

    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    QLabel *rangeLabel() const { return m_range; }

signals:
    void actionTriggered(const QString &actionId, int sourceRow);

private:
    void refreshControls();
    void fitHeight();
    int m_pageHeight = 0;

    PageRowsModel *m_pages = nullptr;
    QFrame *m_frame = nullptr;
    QVBoxLayout *m_frameLayout = nullptr;
    RecordTable *m_table = nullptr;
    QLabel *m_range = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};
