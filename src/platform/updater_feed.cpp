/*
 * Turns appcast RSS bytes into update items and picks the one with the highest version. parse
 * walks from rss to channel to item elements and skips every other element. It hands each item to
 * readItem, which fills fields from the enclosure's attributes and falls back to child elements
 * for the versions. Items without a valid address or a version are dropped, and newest ranks the
 * rest with UpdaterVersion::compare.
 */
#include "platform/updater_feed.h"

#include "platform/updater_version.h"

#include <QXmlStreamReader>

namespace {

// Matches on the local name only, so "sparkle:version" and a plain "version" both match. The first
// match wins, and an absent attribute gives an empty string.
QString attribute(const QXmlStreamAttributes &attributes, QStringView localName)
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.name() == localName)
            return a.value().toString().trimmed();
    }
    return {};
}

// Reads one <item>; the reader stands on its start element.
UpdaterItem readItem(QXmlStreamReader &reader)
{
    UpdaterItem item;
    QString elementVersion;
    QString elementShortVersion;
    // readNextStartElement returns false at the item's own end element, so this loop consumes
    // exactly one item and leaves the reader there for the channel loop.
    while (reader.readNextStartElement()) {
        const QStringView name = reader.name();
        if (name == u"enclosure") {
            const QXmlStreamAttributes attributes = reader.attributes();
            item.url = QUrl(attribute(attributes, u"url"));
            item.version = attribute(attributes, u"version");
            item.displayVersion = attribute(attributes, u"shortVersionString");
            item.signature = attribute(attributes, u"edSignature");
            // An edSignature attribute is preferred, and a plain signature attribute is read only
            // when it is missing or empty.
            if (item.signature.isEmpty())
                item.signature = attribute(attributes, u"signature");
            // A missing or non-numeric length converts to 0, which the item treats as "size not
            // given".
            item.length = attribute(attributes, u"length").toLongLong();
            // Skipping to the enclosure's end keeps any children it has from being taken for item
            // fields.
            reader.skipCurrentElement();
        } else if (name == u"title") {
            item.title = reader.readElementText().trimmed();
        } else if (name == u"version") {
            elementVersion = reader.readElementText().trimmed();
        } else if (name == u"shortVersionString") {
            elementShortVersion = reader.readElementText().trimmed();
        } else {
            // Unknown elements are skipped whole, including their children, so that a nested
            // <title> cannot overwrite the item's own.
            reader.skipCurrentElement();
        }
    }
    // Enclosure attributes beat child elements. With no version attribute and
    // <version>1.2</version>, version becomes "1.2". With no shortVersionString either,
    // displayVersion becomes "1.2" too.
    if (item.version.isEmpty())
        item.version = elementVersion;
    if (item.displayVersion.isEmpty())
        item.displayVersion = elementShortVersion.isEmpty() ? item.version : elementShortVersion;
    return item;
}

} // namespace

std::optional<QList<UpdaterItem>> UpdaterFeed::parse(const QByteArray &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    QList<UpdaterItem> items;
    // The root element must be rss. An empty or broken text reports the reader's error, and any
    // other root gets the fixed message.
    if (!reader.readNextStartElement() || reader.name() != u"rss") {
        if (error)
            *error = reader.hasError() ? reader.errorString() : QStringLiteral("not an RSS document");
        return std::nullopt;
    }
    while (reader.readNextStartElement()) {
        if (reader.name() != u"channel") {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            if (reader.name() != u"item") {
                reader.skipCurrentElement();
                continue;
            }
            UpdaterItem item = readItem(reader);
            // Both a usable address and a version are required, because newest compares versions
            // and the address is downloaded.
            if (item.url.isValid() && !item.url.isEmpty() && !item.version.isEmpty())
                items.append(item);
        }
    }
    // Read to the end so that damage after the last item is noticed too.
    while (!reader.atEnd())
        reader.readNext();
    // Items found before a later syntax error are discarded: the whole parse fails.
    if (reader.hasError()) {
        if (error)
            *error = reader.errorString();
        return std::nullopt;
    }
    return items;
}

std::optional<UpdaterItem> UpdaterFeed::newest(const QList<UpdaterItem> &items)
{
    std::optional<UpdaterItem> best;
    for (const UpdaterItem &item : items) {
        // A strictly greater test keeps the earliest of equal versions. Given "1.0" then "1.0.0",
        // the first stays best.
        if (!best || UpdaterVersion::compare(item.version, best->version) > 0)
            best = item;
    }
    return best;
}
