#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "app/models/customers.h"

class CustomerResultsModel;
class CustomerResultsView;
class QLabel;
class QVBoxLayout;

// The answer to a customer search, as the picker and the customers screen
// show it: a hint while nothing is typed, "Nenhum resultado encontrado" when
// nothing was found, otherwise a list of cards, one per customer. Tab runs
// from the search field to the list; the arrows run through its cards.
class CustomerResults : public QWidget
{
    Q_OBJECT
public:
    // The hint and the no-results text are named prefix + "Hint" and
    // prefix + "NoResults", the list prefix + "List".
    explicit CustomerResults(const QString &namePrefix, QWidget *parent = nullptr);

    void showResults(const QString &searchText, const QList<Customer> &customers, QWidget *tabStart);
    CustomerResultsView *view() const { return m_view; }
    CustomerResultsModel *model() const { return m_model; }
    // The cards shown: none while a text stands in their place.
    int cardCount() const;

signals:
    void chosen(const Customer &customer);
    void editRequested(const Customer &customer);

private:
    void showText(const QString &nameSuffix, const QString &text, int pixels);

    QString m_namePrefix;
    QVBoxLayout *m_layout = nullptr;
    CustomerResultsModel *m_model = nullptr;
    CustomerResultsView *m_view = nullptr;
    QLabel *m_text = nullptr;
};
