#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "app/models/sale_per_professional.h"
#include "app/widgets/record_table_model.h"

class RecordTable;

// The report's table, not paged: one row per professional in the order
// received, then the total row on grey, all bold. A row's magnifier opens
// the breakdown of its takings by payment method.
class SaleProfessionalListView : public QWidget
{
    Q_OBJECT
public:
    // One row of the table: a professional's, or the totals.
    struct Line
    {
        QString professional;
        qint64 salesCount = 0;
        double productsTotal = 0;
        double servicesTotal = 0;
        double averageTicket = 0;
        double overallTotal = 0;
        bool isTotal = false;
        QList<ReportPayment> payments;
    };

    explicit SaleProfessionalListView(QWidget *parent = nullptr);

    void setItems(const QList<SalePerProfessional> &items);
    RecordTable *table() const { return m_table; }
    const QList<Line> &lines() const { return m_model->records(); }

    // The rows for items, the total row last. A value that is absent counts
    // 0 in its own sum and prints one console line; the rest of its line
    // still counts.
    static QList<Line> linesOf(const QList<SalePerProfessional> &items);

private:
    void onAction(const QString &actionId, int row);

    RecordTableModel<Line> *m_model = nullptr;
    RecordTable *m_table = nullptr;
};
