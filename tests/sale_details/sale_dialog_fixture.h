#pragma once

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

#include "app/routes/navigator.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "platform/local_store.h"
#include "support/back_office_fixture.h"
#include "support/capturing_spooler.h"
#include "support/company_fixtures.h"
#include "support/navigator_host.h"

// A main window with one page ("counter") and its navigator, a fake back
// office, the capturing spooler, and every snack bar recorded as it shows.
struct SaleDialogFixture : NavigatorHost {
    BackOfficeFixture backOffice;
    CapturingSpooler spooler;

    SaleDialogFixture()
        : NavigatorHost(QSize(1280, 800), new QWidget)
    {
        navigator->top()->setObjectName(QStringLiteral("counter"));
        if (!NavigatorHost::show())
            qWarning("host window not exposed");
        recordSnackBars();
    }

    // The window goes before the back office and the spooler it may still use.
    ~SaleDialogFixture() { close(); }

    FakeBackOffice &server() { return backOffice.server(); }
    int requestsTo(const QString &method, const QString &path) { return int(server().requestsTo(method, path).size()); }

    static void storeCompany(const QString &state)
    {
        Json company = CompanyFixtures::satUnit(state);
        company["auto_issue"] = true;
        CompanyFixtures::store(company);
    }

    // Shows widget as a dialog over the routes.
    template<typename T>
    T *show(QWidget *widget)
    {
        navigator->showDialog(widget, true);
        return qobject_cast<T *>(widget);
    }

    QString errorText() const
    {
        auto *dialog = find<ResultDialog>(QStringLiteral("errorDialog"));
        return dialog ? dialog->text() : QString();
    }

    QString successText() const
    {
        auto *card = find<SuccessCard>(QStringLiteral("successCard"));
        return card ? card->text() : QString();
    }

    // The headers of the columns whose header or a cell text is wider than
    // the column shows, and "<scrolls>" when the columns overflow the view.
    static QStringList clippedColumns(const QTableView *table)
    {
        const QAbstractItemModel *model = table->model();
        const QHeaderView *header = table->horizontalHeader();
        QStringList clipped;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString name = model->headerData(column, Qt::Horizontal).toString();
            int widest = QFontMetrics(header->font()).horizontalAdvance(name);
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, column);
                const QVariant font = index.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table->font());
                widest = std::max(widest, metrics.horizontalAdvance(index.data().toString()));
            }
            if (widest > header->sectionSize(column))
                clipped << name;
        }
        if (header->length() > table->viewport()->width())
            clipped << QStringLiteral("<scrolls>");
        return clipped;
    }
};
