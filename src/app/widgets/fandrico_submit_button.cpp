/*
 * Builds the raised submit button and swaps its face between a text and a progress indicator made
 * when first needed. The button starts disabled with a black label. setAction enables it only for
 * a non-empty action, and a click runs whatever action is stored at that moment.
 */
#include "app/widgets/fandrico_submit_button.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/circular_progress_indicator.h"

FandricoSubmitButton::FandricoSubmitButton(const QColor &primaryColor, const QColor &disabledColor, QWidget *parent)
    : QPushButton(parent)
    , m_primary(primaryColor)
    , m_disabled(disabledColor)
{
    setFixedSize(600, 35);
    setCursor(Qt::PointingHandCursor);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 80));
    setGraphicsEffect(shadow);
    // The zero-margin layout holds nothing but the progress indicator, so it can sit centred over
    // the whole button.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    restyle(Qt::black);
    setEnabled(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void FandricoSubmitButton::setAction(Action action)
{
    m_action = std::move(action);
    setEnabled(bool(m_action));
}

void FandricoSubmitButton::showText(const QString &text, const QColor &color)
{
    // Deleting null does nothing, so this works even when no indicator was ever shown; clearing
    // the pointer makes showsProgress false again.
    delete m_progress;
    m_progress = nullptr;
    setText(text);
    setAccessibleName(text);
    setAccessibleDescription(QString());
    restyle(color);
}

void FandricoSubmitButton::showProgress(const QColor &color)
{
    // The text goes while the indicator turns; the name it was read by stays.
    setText(QString());
    setAccessibleDescription(QStringLiteral("Aguarde"));
    // The indicator is made once and kept in the layout; later calls only show it again.
    if (!m_progress) {
        m_progress = new CircularProgressIndicator(color, 22, this);
        layout()->addWidget(m_progress);
        layout()->setAlignment(m_progress, Qt::AlignCenter);
    }
    m_progress->show();
}

bool FandricoSubmitButton::showsProgress() const
{
    return m_progress != nullptr;
}

void FandricoSubmitButton::restyle(const QColor &labelColor)
{
    AppStyle::setSubmitButton(this, m_primary, labelColor, m_disabled);
}
