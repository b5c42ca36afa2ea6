#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

// The payments listed so far under "Pagamento(s)", each with a button that
// removes it, or "Nenhum pagamento adicionado". The list scrolls and gives
// way first in a short window.
class PaymentHistoryPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kListHeight = 140;

    explicit PaymentHistoryPanel(QWidget *parent = nullptr);

    // A listed payment's text: the method name cut and padded to 20, then
    // "R$" and the amount padded to 10 on the left and 20 on the right.
    static QString label(const QString &methodName, const QString &amount);

    // The scrolling list.
    QWidget *list() const { return m_list; }
    // Lists labels (as label() gives them); their buttons are enabled when removable.
    void showPayments(const QStringList &labels, bool removable);
    void setRemovable(bool removable);

signals:
    void removeRequested(int index);

private:
    void clear();
    QWidget *entry(int index, const QString &label, bool removable);

    QWidget *m_list = nullptr;
    QWidget *m_entries = nullptr;
    QVBoxLayout *m_entriesLayout = nullptr;
};
