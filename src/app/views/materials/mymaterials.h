#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

#include "app/models/mymaterial.h"
#include "app/widgets/latest_answer.h"
#include "app/widgets/record_table_model.h"

class MaterialsController;
class QLineEdit;
class QPushButton;
class QScrollArea;
class RecordTable;

// The materials section: the unit's supplies with their available and
// minimum quantities, a search by name over the loaded list, a new material,
// and per material the stock adjustment. For its first second the table shows
// pulsing placeholder rows. The search in the field applies to every list
// loaded; only the newest load is shown.
class Mymaterials : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRefreshDelayMs = 1000;
    static constexpr int kLoadingMs = 1000;
    static constexpr int kPlaceholderRows = 20;
    static constexpr int kRowHeight = 35;

    explicit Mymaterials(QWidget *parent = nullptr);
    ~Mymaterials() override;

    const QList<Mymaterial> &allMaterials() const { return m_allMaterials; }
    const QList<Mymaterial> &filteredMaterials() const { return m_filteredMaterials; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *newButton() const { return m_newButton; }
    RecordTable *table() const { return m_table; }
    QWidget *placeholder() const { return m_placeholder; }
    bool isLoading() const { return m_loading; }

    // The materials whose name, lower-cased, holds text lower-cased; in order.
    static QList<Mymaterial> filtered(const QList<Mymaterial> &materials, const QString &text);

private:
    QWidget *buildPlaceholder();
    RecordTable *buildTable();
    void finishLoading();
    void fetchMaterials();
    void filterMaterials(const QString &text);
    void refreshTable();
    void onAction(const QString &actionId, int row);
    void openNewMaterial();
    void openFit(qint64 materialId);

    std::shared_ptr<MaterialsController> m_controller;
    QList<Mymaterial> m_allMaterials;
    QList<Mymaterial> m_filteredMaterials;
    LatestAnswer m_loads;
    bool m_loading = true;
    RecordTableModel<Mymaterial> *m_model = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_newButton = nullptr;
    QScrollArea *m_placeholderArea = nullptr;
    QWidget *m_placeholder = nullptr;
    RecordTable *m_table = nullptr;
};
