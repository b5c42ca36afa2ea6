#pragma once

#include <QAbstractTableModel>
#include <QPointer>

// One page of another table model: pageSize places, the source's rows of the
// page first and blank places after the last row of the last page. A blank
// place has no data and cannot be selected, so the record table takes it for
// a placeholder. When the source shrinks under the page shown, the page
// becomes the last one that exists.
class PageRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PageRowsModel(int pageSize, QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source);
    QAbstractItemModel *sourceModel() const { return m_source; }

    int pageSize() const { return m_pageSize; }
    // Pages are counted from 0; an empty source has one page of blank places.
    int page() const { return m_page; }
    int pageCount() const;
    void setPage(int page);
    // The source's row shown at a place of the page, -1 for a blank place.
    int sourceRow(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The page, the page count or the source's row count changed.
    void pageChanged();

private:
    int sourceCount() const;
    void resetToSource();
    void onSourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    int m_pageSize;
    int m_page = 0;
    QPointer<QAbstractItemModel> m_source;
};
