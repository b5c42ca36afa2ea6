#pragma once

#include <QColor>
#include <QLineEdit>

#include <functional>

// The outlined single-line field of the sign-in forms: 600 by 45, a filled
// background, a two-pixel outline that changes colour with the focus, and a
// label that floats to the top edge once the field has focus or text. The
// first such field shown in a window takes the keyboard focus.
class FandricoTextFormField : public QLineEdit
{
    Q_OBJECT
public:
    using EnterAction = std::function<void(const QString &text)>;

    FandricoTextFormField(const QString &label, const QColor &enabledBorder, const QColor &focusedBorder,
                          const QColor &fill, bool obscured, EnterAction onEnter = {}, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QColor enabledBorderColor() const { return m_enabledBorder; }
    QColor focusedBorderColor() const { return m_focusedBorder; }
    QColor fillColor() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_label;
    QColor m_enabledBorder;
    QColor m_focusedBorder;
    QColor m_fill;
    EnterAction m_onEnter;
    bool m_shownOnce = false;
};
