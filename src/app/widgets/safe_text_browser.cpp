#include "app/widgets/safe_text_browser.h"

#include <QAbstractTextDocumentLayout>
#include <QResizeEvent>
#include <QTextDocument>

#include <algorithm>

#include "app/widgets/html_sanitizer.h"

namespace {

// Beyond this many characters without a space a word breaks anywhere.
constexpr qsizetype kSafeTextLongestWord = 1000;

qsizetype safeTextLongestWord(const QString &text)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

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
    // Lines break between words, as long as the words are of a sane length:
    // breaking them there looks again for a word's end on every line, which
    // for one endless word (a pasted run of letters) takes seconds. Laid out
    // first breaking anywhere, which is quick whatever the text.
    setWordWrapMode(QTextOption::WrapAnywhere);
    setHtml(HtmlSanitizer::sanitize(html));
    if (safeTextLongestWord(toPlainText()) <= kSafeTextLongestWord)
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
