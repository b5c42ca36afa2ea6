#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string>

#include "app/models/model_error.h"
#include "platform/json.h"

// The reading rules every model record shares. Each reader takes the record's
// map and one key; an absent key and a JSON null both count as "no value".
// Failures raise ModelError naming the key.
class JsonReader
{
public:
    // The argument of a fromJson must be a map; `record` names it in the message.
    static void requireMap(const Json &value, const char *record);

    static bool hasValue(const Json &map, const char *key);
    // The value under key (a JSON null when absent).
    static const Json &value(const Json &map, const char *key);

    // Kinds.
    static std::optional<qint64> integer(const Json &map, const char *key);
    static std::optional<QString> text(const Json &map, const char *key);
    // The same for a text that many records repeat (a type, a unit, a status, a
    // method's name): each distinct short text is one shared QString.
    static std::optional<QString> sharedText(const Json &map, const char *key);
    static std::optional<bool> boolean(const Json &map, const char *key);
    static std::optional<double> real(const Json &map, const char *key);
    static std::optional<Json> map(const Json &map, const char *key);
    static std::optional<Json> list(const Json &map, const char *key);
    // A map that must be there.
    static const Json &requiredMap(const Json &map, const char *key);
    // The same map copied into Qt values (integers as qint64, or quint64 beyond it, reals as double,
    // texts as QString, lists and maps nested, null as an empty QVariant).
    static QVariantMap requiredVariantMap(const Json &map, const char *key);
    // A list that must be there and whose every element is a map.
    static Json requiredListOfMaps(const Json &map, const char *key);
    // A list of maps when present and not null.
    static std::optional<Json> listOfMaps(const Json &map, const char *key);
    // The text form of whatever value is there; "null" when absent or null.
    static QString textForm(const Json &map, const char *key);
    // The same, shared as sharedText shares.
    static QString sharedTextForm(const Json &map, const char *key);

    // Decimals. Amounts and quantities come as decimal texts; a JSON number in
    // their place is taken as that number. A magnitude beyond 10^12 is a parse failure.
    static std::optional<double> numberOrText(const Json &map, const char *key);
    static double textOrZero(const Json &map, const char *key);
    static double requiredText(const Json &map, const char *key);
    // An amount or quantity held as text: the server's text unchanged, or the
    // shortest text of a JSON number that reads back as it (10 gives "10", 19.9
    // gives "19.9", the real 10.0 gives "10.0"). Any other kind is a type failure.
    static std::optional<QString> decimalText(const Json &map, const char *key);

    // Date-times.
    static std::optional<QDateTime> patternDateTime(const Json &map, const char *key);
    static QDateTime requiredPatternDateTime(const Json &map, const char *key);
    static std::optional<QDateTime> isoDateTime(const Json &map, const char *key);
    static std::optional<QDate> dateOnly(const Json &map, const char *key);

    // The same readings on a bare text; `what` names the value in the message.
    // Date-times that fall in a daylight-saving gap read as the first time after it.
    static double parseDecimal(const std::string &text, const std::string &what);
    static QDateTime parsePatternDateTime(const QString &text, const std::string &what);
    static QDateTime parseIsoDateTime(const QString &text, const std::string &what);
    static QDate parseDateOnly(const QString &text, const std::string &what);

    // The name of a JSON value's kind, for messages.
    static std::string kindName(const Json &value);

    // Converts every element of a JSON list with T::fromJson; one bad element fails the list.
    template <typename T>
    static QList<T> listOf(const Json &list)
    {
        QList<T> records;
        records.reserve(elementCount(list));
        forEachElement(list, [&records](const Json &element) { records.append(T::fromJson(element)); });
        return records;
    }

    // The same with another reading of each element.
    template <typename T, typename Read>
    static QList<T> listOf(const Json &list, Read read)
    {
        QList<T> records;
        records.reserve(elementCount(list));
        forEachElement(list, [&records, &read](const Json &element) { records.append(read(element)); });
        return records;
    }

    // The message of a failure of the element at index of a list.
    static ModelError elementFailure(const ModelError &error, std::size_t index);

    // A list field of records: empty when absent or null; a failure names the key.
    template <typename T>
    static QList<T> recordList(const Json &map, const char *key)
    {
        QList<T> records;
        forEachElementAt(map, key, [&records](const Json &element) { records.append(T::fromJson(element)); });
        return records;
    }

private:
    // The number of elements of a list, 0 for any other value.
    static qsizetype elementCount(const Json &list);
    using ElementReader = std::function<void(const Json &element)>;
    // Reads each element of a list in order; a failure names the element's index.
    static void forEachElement(const Json &list, const ElementReader &read);
    // The same on the list under key, nothing when absent or null; a failure names the key.
    static void forEachElementAt(const Json &map, const char *key, const ElementReader &read);
    [[noreturn]] static void typeFailure(const char *key, const char *expected, const Json &got);
    static double numberAsReal(const Json &value, const char *key);
    static double decimalOf(const Json &value, const char *key);
    static QVariant variantOf(const Json &value);
};
