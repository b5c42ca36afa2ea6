#pragma once

#include "platform/updater_item.h"

#include <QByteArray>
#include <QList>
#include <optional>

// Reads an appcast: an RSS 2.0 document whose <item> elements each carry an
// <enclosure> with the package address. Attributes and elements are matched
// by local name, so both the usual namespaced form and plain names work:
//
//   <item>
//     <title>Versão 1.1.0</title>
//     <sparkle:version>1.1.0</sparkle:version>            (or the enclosure attribute)
//     <enclosure url="https://example.com/pdv-1.1.0.exe" length="123"
//                sparkle:version="1.1.0" sparkle:shortVersionString="1.1"
//                sparkle:edSignature="BASE64..."/>
//   </item>
//
// Plain attribute names "version" and "signature" are read as well. Items
// without a package address or a version are skipped.
class UpdaterFeed
{
public:
    // The items in document order, or no value when the text is not a
    // well-formed RSS document (error then says why).
    static std::optional<QList<UpdaterItem>> parse(const QByteArray &xml, QString *error = nullptr);
    // The item with the highest version, or no value for an empty list.
    static std::optional<UpdaterItem> newest(const QList<UpdaterItem> &items);
};
