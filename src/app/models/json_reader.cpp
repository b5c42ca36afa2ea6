/*
 * Implements JsonReader's typed getters over a server JSON map. Every getter looks its key up
 * through value(), which treats a non-map, an absent key and null alike, then either returns none
 * or checks the kind. A wrong kind raises a ModelError of kind Type, and bad text or an
 * out-of-range number raises one of kind Parse; each message names the quoted key. List readers
 * wrap an element's failure with its index and the list's key. Decimals are bounded to 1e12, and
 * date-times are built through LocalDateTime::at.
 */
#include "app/models/json_reader.h"
#include <nlohmann/json.hpp>

#include "platform/decimal_text.h"
#include "platform/local_date_time.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace {

// One shared null, so value() can return a reference for absent keys that never dangles.
const Json &nullJson()
{
    static const Json null;
    return null;
}

// No amount or quantity is this large: a line holds at most R$ 10^9, and a
// register's totals are sums of lines. Beyond it the cent sums would overflow.
constexpr double kLargestDecimal = 1e12;

double bounded(double number, const std::string &what)
{
    // The negated test also rejects NaN, for which every comparison is false; 2e12 or -2e12 raise
    // too.
    if (!(std::fabs(number) <= kLargestDecimal))
        throw ModelError(ModelError::Kind::Parse, what + ": number out of range");
    return number;
}

std::string quoted(const char *key)
{
    return std::string("\"") + key + "\"";
}

// No bounds check: callers make sure from + count is within the text, as parsePatternDateTime does
// with its length test.
bool isAsciiDigits(const QString &text, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Assumes the span was checked by isAsciiDigits; "07" gives 7.
int digitsAt(const QString &text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i)
        value = value * 10 + (text.at(i).unicode() - '0');
    return value;
}

// One QString per distinct short text read on this thread; lists are decoded
// on worker threads too, hence one table a thread. The table is bounded: past
// it, texts are copied as usual.
constexpr std::size_t kLongestSharedText = 40;
constexpr std::size_t kMostSharedTexts = 512;

// The returned QString shares its buffer with the cached one through Qt's implicit sharing, so
// equal short texts across many records cost one allocation. Texts longer than 40 bytes skip the
// table. Once the table holds 512 entries, new texts are no longer added, though entries already
// in it are still reused, and nothing is ever removed.
QString sharedCopy(const std::string &text)
{
    thread_local std::unordered_map<std::string, QString> shared;
    if (text.size() > kLongestSharedText)
        return QString::fromStdString(text);
    if (const auto found = shared.find(text); found != shared.end())
        return found->second;
    QString copy = QString::fromStdString(text);
    if (shared.size() < kMostSharedTexts)
        shared.emplace(text, copy);
    return copy;
}

} // namespace

void JsonReader::requireMap(const Json &value, const char *record)
{
    if (!value.is_object())
        throw ModelError(ModelError::Kind::Type,
                         std::string(record) + ": expected a map, got " + kindName(value));
}

// Absent and explicit null both count as no value.
bool JsonReader::hasValue(const Json &map, const char *key)
{
    return !value(map, key).is_null();
}

const Json &JsonReader::value(const Json &map, const char *key)
{
    if (!map.is_object())
        return nullJson();
    // A plain scan of the ordered entries: no key text is built for the lookup.
    const std::string_view wanted(key);
    // Linear in the map's size; the first entry whose key equals key is returned.
    for (const auto &entry : map.get_ref<const Json::object_t &>()) {
        if (entry.first == wanted)
            return entry.second;
    }
    return nullJson();
}

// Words the kind for error messages, e.g. "a list".
std::string JsonReader::kindName(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "a map";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a real";
    default: return "an unknown value";
    }
}

// Always throws, which lets the getters end on this call. A text under "id" gives the message
// "id": expected an integer, got a text.
void JsonReader::typeFailure(const char *key, const char *expected, const Json &got)
{
    throw ModelError(ModelError::Kind::Type,
                     quoted(key) + ": expected " + expected + ", got " + kindName(got));
}

// Only JSON integers count: 1.0 or "1" raises Type, and an unsigned value above the qint64 maximum
// raises Parse.
std::optional<qint64> JsonReader::integer(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    if (v.is_null())
        return std::nullopt;
    if (v.is_number_unsigned()) {
        const auto number = v.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw ModelError(ModelError::Kind::Parse, quoted(key) + ": integer out of range");
        return qint64(number);
    }
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    typeFailure(key, "an integer", v);
}

std::optional<QString> JsonReader::text(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_string())
        typeFailure(key, "a text", v);
    // Copies the text each time; sharedText below reuses cached copies instead.
    return QString::fromStdString(v.get_ref<const std::string &>());
}

std::optional<QString> JsonReader::sharedText(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_string())
        typeFailure(key, "a text", v);
    // Same checks as text(), but short values come from the per-thread cache.
    return sharedCopy(v.get_ref<const std::string &>());
}

std::optional<bool> JsonReader::boolean(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_boolean())
        typeFailure(key, "true/false", v);
    return v.get<bool>();
}

std::optional<double> JsonReader::real(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_number())
        typeFailure(key, "a real", v);
    // A whole number (0, 150) is taken as that real.
    return numberAsReal(v, key);
}

// Returns a copy of the nested map, not a reference.
std::optional<Json> JsonReader::map(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_object())
        typeFailure(key, "a map", v);
    return v;
}

std::optional<Json> JsonReader::list(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_array())
        typeFailure(key, "a list", v);
    return v;
}

const Json &JsonReader::requiredMap(const Json &map, const char *key)
{
    // Absent or null raises Type too; the reference returned points into map and lives only as
    // long as it.
    const Json &v = value(map, key);
    if (!v.is_object())
        typeFailure(key, "a map", v);
    return v;
}

QVariantMap JsonReader::requiredVariantMap(const Json &map, const char *key)
{
    // Raises like requiredMap, then converts the whole nested map, recursively, into QVariants.
    return variantOf(requiredMap(map, key)).toMap();
}

// Integers become qint64 where they fit and quint64 beyond, reals become double and texts QString.
// Lists and maps are converted element by element; null and any other kind give an invalid
// QVariant.
QVariant JsonReader::variantOf(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return qint64(value.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
        // The parser keeps every non-negative integer unsigned; ids and counts are qint64.
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number <= std::uint64_t(std::numeric_limits<qint64>::max()))
            return qint64(number);
        return quint64(number);
    }
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case Json::value_t::array: {
        QVariantList list;
        for (const Json &element : value)
            list.append(variantOf(element));
        return list;
    }
    case Json::value_t::object: {
        QVariantMap copy;
        for (const auto &[name, element] : value.items())
            copy.insert(QString::fromStdString(name), variantOf(element));
        return copy;
    }
    default:
        return {};
    }
}

qsizetype JsonReader::elementCount(const Json &list)
{
    // A non-list counts as zero elements rather than raising.
    return list.is_array() ? qsizetype(list.size()) : 0;
}

void JsonReader::forEachElement(const Json &list, const ElementReader &read)
{
    // The kind of an element's error is kept and its message prefixed, so a failure in the third
    // element reads "element 2: ...".
    if (!list.is_array())
        throw ModelError(ModelError::Kind::Type, "expected a list, got " + kindName(list));
    std::size_t index = 0;
    for (const Json &element : list) {
        try {
            read(element);
        } catch (const ModelError &error) {
            throw elementFailure(error, index);
        }
        ++index;
    }
}

ModelError JsonReader::elementFailure(const ModelError &error, std::size_t index)
{
    return ModelError(error.kind(), "element " + std::to_string(index) + ": " + error.what());
}

void JsonReader::forEachElementAt(const Json &map, const char *key, const ElementReader &read)
{
    const Json &elements = value(map, key);
    // An absent or null list means no elements and no calls; a failure inside becomes "items"
    // element 2: ... for the key "items".
    if (elements.is_null())
        return;
    if (!elements.is_array())
        typeFailure(key, "a list", elements);
    try {
        forEachElement(elements, read);
    } catch (const ModelError &error) {
        throw ModelError(error.kind(), std::string("\"") + key + "\" " + error.what());
    }
}

Json JsonReader::requiredListOfMaps(const Json &map, const char *key)
{
    // An empty list passes; any element that isn't a map raises Type. The whole list is returned
    // as a copy.
    const Json &v = value(map, key);
    if (!v.is_array())
        typeFailure(key, "a list", v);
    for (const Json &element : v) {
        if (!element.is_object())
            throw ModelError(ModelError::Kind::Type,
                             quoted(key) + ": expected a list of maps, found " + kindName(element));
    }
    return v;
}

std::optional<Json> JsonReader::listOfMaps(const Json &map, const char *key)
{
    // Absent or null gives none; otherwise the same checks as requiredListOfMaps apply.
    if (!hasValue(map, key))
        return std::nullopt;
    return requiredListOfMaps(map, key);
}

QString JsonReader::textForm(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    // A text is taken without quotes; anything else becomes its JSON text, so 42 gives "42" and
    // true gives "true".
    if (v.is_string())
        return QString::fromStdString(v.get_ref<const std::string &>());
    return QString::fromStdString(v.dump());
}

QString JsonReader::sharedTextForm(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    // The same as textForm, through the per-thread cache.
    return sharedCopy(v.is_string() ? v.get_ref<const std::string &>() : v.dump());
}

// The caller must pass a number. Integers and reals alike must lie within ±1e12, so 150 gives
// 150.0 and 2e12 raises Parse; within that range every integer converts to double exactly.
double JsonReader::numberAsReal(const Json &v, const char *key)
{
    if (v.is_number_unsigned()) {
        const auto number = v.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw ModelError(ModelError::Kind::Parse, quoted(key) + ": number out of range");
        return bounded(double(number), quoted(key));
    }
    if (v.is_number_integer())
        return bounded(double(v.get<std::int64_t>()), quoted(key));
    const double number = v.get<double>();
    if (!std::isfinite(number))
        throw ModelError(ModelError::Kind::Parse, quoted(key) + ": not a finite number");
    return bounded(number, quoted(key));
}

std::optional<double> JsonReader::numberOrText(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    if (v.is_null())
        return std::nullopt;
    // Text goes through DecimalText::parse; a boolean, map or list raises Parse here, not Type.
    if (v.is_string())
        return parseDecimal(v.get_ref<const std::string &>(), quoted(key));
    if (v.is_number())
        return numberAsReal(v, key);
    throw ModelError(ModelError::Kind::Parse,
                     quoted(key) + ": expected a decimal, got " + kindName(v));
}

// Unlike numberOrText, null is not none here: it raises Type.
double JsonReader::decimalOf(const Json &v, const char *key)
{
    if (v.is_string())
        return parseDecimal(v.get_ref<const std::string &>(), quoted(key));
    if (v.is_number())
        return numberAsReal(v, key);
    typeFailure(key, "a decimal text", v);
}

double JsonReader::textOrZero(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    // Absent or null counts as 0.0.
    if (v.is_null())
        return 0.0;
    return decimalOf(v, key);
}

double JsonReader::requiredText(const Json &map, const char *key)
{
    // Absent or null raises Type; otherwise as decimalOf.
    return decimalOf(value(map, key), key);
}

std::optional<QString> JsonReader::decimalText(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    if (v.is_null())
        return std::nullopt;
    // A text is returned unchecked, not parsed as a decimal.
    if (v.is_string())
        return QString::fromStdString(v.get_ref<const std::string &>());
    if (!v.is_number())
        typeFailure(key, "a decimal text", v);
    // Run only for its checks: a non-finite or out-of-range number raises before any text is
    // produced.
    numberAsReal(v, key);
    // The JSON writer's own number text: integers as digits, reals in their
    // shortest round-trip form with ".0" when whole.
    return QString::fromStdString(v.dump());
}

double JsonReader::parseDecimal(const std::string &text, const std::string &what)
{
    // A text DecimalText::parse refuses raises Parse with the text quoted; an accepted value must
    // still be within ±1e12.
    const std::optional<double> number = DecimalText::parse(text);
    if (!number)
        throw ModelError(ModelError::Kind::Parse, what + ": \"" + text + "\" is not a decimal number");
    return bounded(*number, what);
}

QDateTime JsonReader::parsePatternDateTime(const QString &text, const std::string &what)
{
    // yyyy-MM-ddTHH:mm:ss.SSS, then anything (a zone) which is ignored.
    static const char separators[] = {'-', 4, '-', 7, 'T', 10, ':', 13, ':', 16, '.', 19};
    // Fixed positions: the year at 0, month at 5, day at 8, hour at 11, minute at 14, second at 17
    // and milliseconds at 20, so at least 23 characters are needed.
    bool shaped = text.size() >= 23 && isAsciiDigits(text, 0, 4) && isAsciiDigits(text, 5, 2)
                  && isAsciiDigits(text, 8, 2) && isAsciiDigits(text, 11, 2)
                  && isAsciiDigits(text, 14, 2) && isAsciiDigits(text, 17, 2)
                  && isAsciiDigits(text, 20, 3);
    // Each pair in separators is a character and the position it must sit at.
    for (size_t i = 0; shaped && i < sizeof separators; i += 2)
        shaped = text.at(separators[i + 1]) == QLatin1Char(separators[i]);
    if (shaped) {
        const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
        const QTime time(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2),
                         digitsAt(text, 20, 3));
        const QDateTime local = LocalDateTime::at(date, time);
        // Only a valid local result is returned; every other case falls through to the Parse
        // error.
        if (local.isValid())
            return local;
    }
    throw ModelError(ModelError::Kind::Parse,
                     what + ": \"" + text.toStdString() + "\" is not a date-time yyyy-MM-ddTHH:mm:ss.SSS");
}

QDateTime JsonReader::parseIsoDateTime(const QString &text, const std::string &what)
{
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The retry reads the text as UTC so that its date and time fields can be handed to
    // LocalDateTime::at.
    if (!parsed.isValid()) {
        // A local time without a zone designator may fall in a daylight-saving gap:
        // read its wall-clock values as such.
        const QDateTime wall = QDateTime::fromString(text + QLatin1Char('Z'), Qt::ISODateWithMs);
        if (wall.isValid())
            parsed = LocalDateTime::at(wall.date(), wall.time());
    }
    if (!parsed.isValid())
        throw ModelError(ModelError::Kind::Parse,
                         what + ": \"" + text.toStdString() + "\" is not an ISO-8601 date-time");
    return parsed;
}

QDate JsonReader::parseDateOnly(const QString &text, const std::string &what)
{
    // Exactly ten characters are required before the yyyy-MM-dd format is tried; any other length
    // raises.
    const QDate parsed = text.size() == 10 ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
    if (!parsed.isValid())
        throw ModelError(ModelError::Kind::Parse,
                         what + ": \"" + text.toStdString() + "\" is not a date yyyy-MM-dd");
    return parsed;
}

std::optional<QDateTime> JsonReader::patternDateTime(const Json &map, const char *key)
{
    // Absent or null gives none; a non-text raises Type before any parsing.
    const std::optional<QString> raw = text(map, key);
    if (!raw)
        return std::nullopt;
    return parsePatternDateTime(*raw, quoted(key));
}

QDateTime JsonReader::requiredPatternDateTime(const Json &map, const char *key)
{
    const Json &v = value(map, key);
    // Absent or null raises Type with the message "expected a date-time text, got null".
    if (!v.is_string())
        typeFailure(key, "a date-time text", v);
    return parsePatternDateTime(QString::fromStdString(v.get_ref<const std::string &>()), quoted(key));
}

std::optional<QDateTime> JsonReader::isoDateTime(const Json &map, const char *key)
{
    // Absent or null gives none; otherwise the text must be ISO-8601.
    const std::optional<QString> raw = text(map, key);
    if (!raw)
        return std::nullopt;
    return parseIsoDateTime(*raw, quoted(key));
}

std::optional<QDate> JsonReader::dateOnly(const Json &map, const char *key)
{
    // Absent or null gives none; otherwise the text must be exactly yyyy-MM-dd.
    const std::optional<QString> raw = text(map, key);
    if (!raw)
        return std::nullopt;
    return parseDateOnly(*raw, quoted(key));
}
