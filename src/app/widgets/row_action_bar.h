#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "app/widgets/row_action.h"

class QBoxLayout;
class QLabel;
class QPushButton;

// The row actions of a table as named push buttons acting on its current
// row, for the keyboard and assistive tools: a button is enabled when that
// row offers its action. An optional label at the left says which row it is;
// when it does not fit beside the buttons it takes a line above them.
class RowActionBar : public QWidget
{
    Q_OBJECT
public:
    // namePrefix names the label (prefix + "Selected") and the buttons (prefix + action id).
    RowActionBar(const QList<RowAction> &actions, const QString &namePrefix, QWidget *parent = nullptr);

    // The row the buttons act on: the actions it offers, the label's text
    // and the buttons' accessible description.
    void showRow(const QStringList &offered, const QString &label, const QString &description);
    void setLabelShown(bool shown);

    QPushButton *button(const QString &actionId) const;
    const QList<QPushButton *> &buttons() const { return m_buttons; }
    QLabel *label() const { return m_label; }

signals:
    void triggered(const QString &actionId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showLabel();

    QBoxLayout *m_lines = nullptr; // the label's own line above the buttons' row
    QBoxLayout *m_row = nullptr;
    QLabel *m_label = nullptr;
    QString m_labelText;
    QList<QPushButton *> m_buttons;
};
