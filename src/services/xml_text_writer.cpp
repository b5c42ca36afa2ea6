#include "services/xml_text_writer.h"

#include <utility>

XmlTextWriter::XmlTextWriter(qsizetype expectedSize)
{
    m_out.reserve(expectedSize);
    m_open.reserve(8);
}

void XmlTextWriter::start(QLatin1StringView name)
{
    startTag(name);
    m_out += u'>';
}

void XmlTextWriter::start(QLatin1StringView name, QLatin1StringView attribute, QStringView value)
{
    startTag(name);
    m_out += u' ';
    m_out += attribute;
    m_out += u"=\"";
    appendEscaped(value, true);
    m_out += u"\">";
}

void XmlTextWriter::end()
{
    endTag(m_open.back());
    m_open.pop_back();
}

void XmlTextWriter::leaf(QLatin1StringView name, QStringView text)
{
    m_out += u'<';
    m_out += name;
    m_out += u'>';
    appendEscaped(text, false);
    endTag(name);
}

void XmlTextWriter::leaf(QLatin1StringView name, std::string_view utf8)
{
    leaf(name, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

QString XmlTextWriter::take()
{
    m_open.clear();
    return std::exchange(m_out, QString());
}

void XmlTextWriter::startTag(QLatin1StringView name)
{
    m_open.push_back(name);
    m_out += u'<';
    m_out += name;
}

void XmlTextWriter::endTag(QLatin1StringView name)
{
    m_out += u"</";
    m_out += name;
    m_out += u'>';
}

void XmlTextWriter::appendEscaped(QStringView text, bool inAttribute)
{
    // Runs of characters written as they are go in one append.
    const qsizetype size = text.size();
    qsizetype run = 0;
    const auto flushTo = [&](qsizetype i) {
        if (i > run)
            m_out += text.sliced(run, i - run);
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0xD800 && c != u'&' && c != u'<' && c != u'>' && (c != u'"' || !inAttribute))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (c > 0xDFFF && c != 0xFFFE && c != 0xFFFF)
            continue;
        flushTo(i);
        run = i + 1;
        switch (c) {
        case u'&': m_out += u"&amp;"; break;
        case u'<': m_out += u"&lt;"; break;
        case u'>': m_out += u"&gt;"; break;
        case u'"': m_out += u"&quot;"; break;
        case u'\t':
        case u'\n':
        case u'\r': m_out += QChar(c); break;
        default:
            if (QChar::isSurrogate(c))
                m_out += QChar(QChar::ReplacementCharacter);
            break;
        }
    }
    flushTo(size);
}
