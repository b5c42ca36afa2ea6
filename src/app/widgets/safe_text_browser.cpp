#include "app/widgets/safe_text_browser.h"

#include <QAbstractTextDocumentLayout>
#include <QResizeEvent>
#include <QTextDocument>

#include "app/widgets/html_sanitizer.h"

SafeTextBrowser::SafeTextBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setSearchPaths({});
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &SafeTextBrowser::fitHeight);
}

void SafeTextBrowser::setServerHtml(const QString &html)
{
    setHtml(HtmlSanitizer::sanitize(html));
    fitHeight();
}

QVariant SafeTextBrowser::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(type);
    Q_UNUSED(name);
    ++m_refused;
    // An empty answer, not a null one: on a null answer the document reads
    // a local file itself.
    return QByteArray();
}

QSize SafeTextBrowser::sizeHint() const
{
    const int height = int(document()->size().height()) + 2 * frameWidth();
    return {QTextBrowser::sizeHint().width(), height};
}

QSize SafeTextBrowser::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void SafeTextBrowser::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    fitHeight();
}

void SafeTextBrowser::fitHeight()
{
    document()->setTextWidth(viewport()->width());
    const int height = int(document()->size().height()) + 2 * frameWidth();
    if (height != this->height())
        setFixedHeight(height);
}
