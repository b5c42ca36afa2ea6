#pragma once

#include <QColor>
#include <QPushButton>

#include <functional>

class CircularProgressIndicator;

// The raised submit button of the sign-in forms, 600 by 35. Without an action
// it is disabled and filled with the disabled colour. It shows a text (black
// unless told otherwise) or a progress indicator.
class FandricoSubmitButton : public QPushButton
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    FandricoSubmitButton(const QColor &primaryColor, const QColor &disabledColor, QWidget *parent = nullptr);

    // An empty action disables the button.
    void setAction(Action action);
    void showText(const QString &text, const QColor &color = Qt::black);
    void showProgress(const QColor &color = Qt::white);
    bool showsProgress() const;

    QColor primaryColor() const { return m_primary; }
    QColor disabledColor() const { return m_disabled; }

private:
    void restyle(const QColor &labelColor);

    QColor m_primary;
    QColor m_disabled;
    Action m_action;
    CircularProgressIndicator *m_progress = nullptr;
};
