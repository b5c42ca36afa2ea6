/*
 * Turns arbitrary HTML into a small, well-nested subset in one left-to-right pass. Text is
 * escaped, and entities are decoded and then escaped again. Listed tags are written back without
 * attributes, under one name each. Unknown tags vanish but keep their text, while comments,
 * declarations and the content of dropping elements are skipped. Output stops at
 * HtmlSanitizer::kMaxLength with an ellipsis, nesting is capped at kMaxDepth, and every tag still
 * open is closed at the end.
 */
#include "app/widgets/html_sanitizer.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace {

// The tags kept, by the name they are written out with.
QString keptName(const QString &tag)
{
    static const QHash<QString, QString> kept{
        {QStringLiteral("p"), QStringLiteral("p")},   {QStringLiteral("br"), QStringLiteral("br")},
        {QStringLiteral("b"), QStringLiteral("b")},   {QStringLiteral("strong"), QStringLiteral("b")},
        {QStringLiteral("i"), QStringLiteral("i")},   {QStringLiteral("em"), QStringLiteral("i")},
        {QStringLiteral("ul"), QStringLiteral("ul")}, {QStringLiteral("ol"), QStringLiteral("ol")},
        {QStringLiteral("li"), QStringLiteral("li")},
    };
    // A name not in the table gives an empty string, which readMarkup takes as dropping the tag.
    return kept.value(tag);
}

// Elements whose whole content is dropped with them.
bool dropsContent(const QString &tag)
{
    static const QStringList dropped{
        QStringLiteral("script"),  QStringLiteral("style"),    QStringLiteral("title"),
        QStringLiteral("textarea"), QStringLiteral("xmp"),     QStringLiteral("iframe"),
        QStringLiteral("noembed"), QStringLiteral("noframes"), QStringLiteral("noscript"),
        QStringLiteral("template"), QStringLiteral("object"),  QStringLiteral("svg"),
        QStringLiteral("math"),    QStringLiteral("head"),
    };
    return dropped.contains(tag);
}

QString decodedEntity(const QString &name)
{
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QString(QChar(0xa0))},
    };
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                          : name.mid(1).toUInt(&ok, 10);
        // Zero, values above the Unicode range, surrogate codes and numbers that fail to parse all
        // become the replacement character.
        if (!ok || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return QString(QChar(0xfffd));
        const char32_t character = code;
        return QString::fromUcs4(&character, 1);
    }
    // An unknown name gives an empty string, and readEntity then writes the "&" as text.
    return named.value(name);
}

class Sanitizer
{
public:
    explicit Sanitizer(const QString &html) : m_in(html) {}

    QString run()
    {
        while (m_at < m_in.size() && !m_cut) {
            const QChar c = m_in.at(m_at);
            // A "<" not followed by a letter, "/", "!" or "?" is plain text and comes out escaped.
            if (c == u'<' && startsMarkup()) {
                readMarkup();
            } else if (c == u'&') {
                readEntity();
            }
            else {
                text(QString(c));
                ++m_at;
            }
        }
        if (m_cut) {
            // Never half a character: a cut between the two halves of a pair drops the first.
            if (!m_out.isEmpty() && m_out.back().isHighSurrogate())
                m_out.chop(1);
            // The ellipsis and the closing tags below bypass append, so kMaxLength limits only the
            // content written before them.
            m_out += QChar(0x2026);
        }
        while (!m_open.isEmpty())
            m_out += QStringLiteral("</") + m_open.takeLast() + u'>';
        return m_out;
    }

private:
    bool startsMarkup() const
    {
        if (m_at + 1 >= m_in.size())
            return false;
        const QChar next = m_in.at(m_at + 1);
        return next.isLetter() || next == u'/' || next == u'!' || next == u'?';
    }

    // Appends markup or escaped text unless it would pass the length kept;
    // from then on nothing more is read.
    bool append(const QString &out)
    {
        // Once one piece is refused, m_cut makes every later piece fail too, so the output never
        // skips a piece and resumes.
        if (m_cut || m_out.size() + out.size() > HtmlSanitizer::kMaxLength) {
            m_cut = true;
            return false;
        }
        m_out += out;
        return true;
    }

    void text(const QString &plain)
    {
        append(plain.toHtmlEscaped());
    }

    void readEntity()
    {
        qsizetype end = m_at + 1;
        // The name holds at most ten letters, digits or "#" and must be followed by ";"; anything
        // else leaves the "&" literal.
        while (end < m_in.size() && end - m_at <= 10 && (m_in.at(end).isLetterOrNumber() || m_in.at(end) == u'#'))
            ++end;
        if (end < m_in.size() && m_in.at(end) == u';') {
            const QString decoded = decodedEntity(m_in.mid(m_at + 1, end - m_at - 1));
            if (!decoded.isEmpty()) {
                // The decoded text goes through text() and is escaped again, so "&lt;" can never
                // become a real tag.
                text(decoded);
                m_at = end + 1;
                return;
            }
        }
        text(QStringLiteral("&"));
        ++m_at;
    }

    // The index just past the ">" that ends the tag starting at m_at, quotes
    // in attribute values respected; the input's end when there is none.
    qsizetype tagEnd() const
    {
        QChar quote;
        for (qsizetype i = m_at + 1; i < m_in.size(); ++i) {
            const QChar c = m_in.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                // Inside quotes a ">" is ignored, so <a title="x>y"> ends only at its last ">".
                quote = c;
            } else if (c == u'>') {
                return i + 1;
            }
        }
        return m_in.size();
    }

    void readMarkup()
    {
        if (m_in.mid(m_at, 4) == u"<!--") {
            const qsizetype end = m_in.indexOf(QStringLiteral("-->"), m_at + 4);
            m_at = end < 0 ? m_in.size() : end + 3;
            return;
        }
        const QChar second = m_in.at(m_at + 1);
        const qsizetype end = tagEnd();
        // Declarations and processing instructions are dropped up to their ">".
        if (second == u'!' || second == u'?') {
            m_at = end;
            return;
        }
        const bool closing = second == u'/';
        qsizetype nameAt = m_at + (closing ? 2 : 1);
        qsizetype nameEnd = nameAt;
        while (nameEnd < end && (m_in.at(nameEnd).isLetterOrNumber()))
            ++nameEnd;
        // Only the leading letters and digits form the name; attributes after them are never
        // copied.
        const QString name = m_in.mid(nameAt, nameEnd - nameAt).toLower();
        m_at = end;
        // A closing tag of a dropping element reaches keptName, finds nothing and is dropped.
        if (!closing && dropsContent(name)) {
            skipContentOf(name);
            return;
        }
        const QString kept = keptName(name);
        if (kept.isEmpty())
            return;
        if (closing)
            close(kept);
        else
            open(kept);
    }

    void skipContentOf(const QString &name)
    {
        const QString closing = QStringLiteral("</") + name;
        qsizetype from = m_at;
        for (;;) {
            // The search ignores case and skips matches followed by a letter or digit, so
            // "</scripts" does not end a script. With no closing tag at all, the rest of the input
            // is dropped.
            const qsizetype found = m_in.indexOf(closing, from, Qt::CaseInsensitive);
            if (found < 0) {
                m_at = m_in.size();
                return;
            }
            const qsizetype after = found + closing.size();
            if (after >= m_in.size() || !m_in.at(after).isLetterOrNumber()) {
                m_at = found;
                m_at = tagEnd();
                return;
            }
            from = after;
        }
    }

    void open(const QString &tag)
    {
        // br is void, so it is written but never pushed on the open stack.
        if (tag == u"br") {
            append(QStringLiteral("<br>"));
            return;
        }
        // Past the depth cap the tag is dropped, but its content still flows through as text.
        if (m_open.size() >= HtmlSanitizer::kMaxDepth)
            return;
        if (append(u'<' + tag + u'>'))
            m_open.append(tag);
    }

    void close(const QString &tag)
    {
        const qsizetype index = m_open.lastIndexOf(tag);
        if (index < 0)
            return;
        // Closing a tag also closes every tag opened after it: with p, b and i open, "</b>" writes
        // "</i></b>" and leaves p open. A tag that was never opened is ignored.
        while (m_open.size() > index && append(QStringLiteral("</") + m_open.last() + u'>'))
            m_open.removeLast();
    }

    // This refers to the caller's string, so a Sanitizer must not outlive it; sanitize uses it
    // within one expression.
    const QString &m_in;
    qsizetype m_at = 0;
    QString m_out;
    QStringList m_open;
    bool m_cut = false;
};

} // namespace

QString HtmlSanitizer::sanitize(const QString &html)
{
    return Sanitizer(html).run();
}
