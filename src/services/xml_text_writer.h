#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes XML text in one pass into one UTF-8 buffer, with the element tree
// writer's rules: one line, no declaration, an element without content as a
// start and an end tag, texts and attribute values escaped, characters XML
// does not allow (control characters other than tab, line feed and carriage
// return, U+FFFE, U+FFFF) left out, and an unpaired surrogate written as
// U+FFFD, as the UTF-8 form of the text would carry it.
//
// Markup whose tags are known in advance (a run of neighbouring tags) goes in
// whole through markup(); text() and the numbers fill the values between.
class XmlTextWriter
{
public:
    explicit XmlTextWriter(qsizetype expectedSize);

    void start(QLatin1StringView name);
    // A start tag with one attribute.
    void start(QLatin1StringView name, QLatin1StringView attribute, QStringView value);
    // Closes the innermost open element.
    void end();
    // An element with text only.
    void leaf(QLatin1StringView name, QStringView text);
    // The same from UTF-8 text.
    void leaf(QLatin1StringView name, std::string_view utf8);

    // Markup written as it stands: whole tags, outside the elements start() opened.
    void markup(std::string_view tags) { m_out += tags; }
    // Escaped element text.
    void text(QStringView text) { appendEscaped(text, false); }
    // An integer, and a scaled integer as fixed-point text (LineCents::text).
    void number(std::int64_t value);
    void fixed(std::int64_t units, int decimals);

    // The text written; the writer is empty afterwards.
    QString take();

private:
    void startTag(QLatin1StringView name);
    void endTag(QLatin1StringView name);
    void appendEscaped(QStringView text, bool inAttribute);
    void appendUtf8(std::string_view utf8);

    std::string m_out;
    std::vector<QLatin1StringView> m_open;
};
