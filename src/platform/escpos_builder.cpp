/*
 * Builds one ESC/POS job in m_bytes through chained calls. text() and row() each set the
 * alignment, bold and size they need, write encoded and wrapped text, and restore normal size and
 * not bold. qrCode() writes a GS ( k sequence. Row cells are measured in bytes after encoding,
 * their room taken from their grid width, and m_cells keeps the cells' buffers from row to row.
 * Bad column widths and oversized QR data throw std::invalid_argument.
 */
#include "platform/escpos_builder.h"

#include "platform/escpos_encoder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;

// GS ! holds width-1 in the high nibble and height-1 in the low one, so only multipliers 1 to 8
// fit.
int clampSize(int size)
{
    return std::clamp(size, 1, 8);
}

// Capacity of the largest symbol (version 40) by level, for data of digits
// only, of the alphanumeric set, and of any bytes.
struct QrCapacity
{
    int numeric;
    int alphanumeric;
    int bytes;
};

// Any other value of the enum gives zero capacity, so no non-empty payload fits it.
QrCapacity qrCapacity(EscPosQrLevel level)
{
    switch (level) {
    case EscPosQrLevel::L: return { 7089, 4296, 2953 };
    case EscPosQrLevel::M: return { 5596, 3391, 2331 };
    case EscPosQrLevel::Q: return { 3993, 2420, 1663 };
    case EscPosQrLevel::H: return { 3057, 1852, 1273 };
    }
    return { 0, 0, 0 };
}

bool isQrAlphanumeric(char c)
{
    // The c != 0 test is needed because strchr also finds the string's terminating NUL, which
    // would make a zero byte count as alphanumeric.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c != 0 && std::strchr(" $%*+-./:", c) != nullptr);
}

// Uses the densest mode the whole payload allows. At level L, "12345" counts against 7089 and "ABC
// 12" against 4296, while one lower-case letter moves all of it to the 2953 byte limit.
bool qrPayloadFits(const QByteArray &payload, EscPosQrLevel level)
{
    const QrCapacity capacity = qrCapacity(level);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (std::all_of(payload.begin(), payload.end(), isDigit))
        return payload.size() <= capacity.numeric;
    if (std::all_of(payload.begin(), payload.end(), isQrAlphanumeric))
        return payload.size() <= capacity.alphanumeric;
    return payload.size() <= capacity.bytes;
}

void appendQrFunction(QByteArray &out, char fn, const QByteArray &params)
{
    // pL and pH count the bytes that follow them: cn '1', fn and the params. Storing 298 payload
    // bytes gives params of 299, length 301, pL 45 and pH 1.
    const int length = int(params.size()) + 2;
    out.append(GS).append('(').append('k');
    out.append(char(length & 0xFF)).append(char((length >> 8) & 0xFF));
    out.append('1').append(fn).append(params);
}

} // namespace

EscPosBuilder::EscPosBuilder(EscPosProfile profile)
    : m_profile(std::move(profile))
{
}

EscPosBuilder &EscPosBuilder::begin()
{
    // ESC @ returns the printer to its defaults, so the code table has to be selected after it.
    return reset().codeTable(m_profile.codeTable);
}

EscPosBuilder &EscPosBuilder::reset()
{
    m_bytes.append(ESC).append('@');
    return *this;
}

EscPosBuilder &EscPosBuilder::codeTable(int table)
{
    m_bytes.append(ESC).append('t').append(char(std::clamp(table, 0, 255)));
    return *this;
}

EscPosBuilder &EscPosBuilder::align(EscPosAlign align)
{
    // ESC a accepts the ASCII digits '0' to '2' as well as 0 to 2.
    m_bytes.append(ESC).append('a').append(char('0' + int(align)));
    return *this;
}

void EscPosBuilder::appendBold(bool on)
{
    m_bytes.append(ESC).append('E').append(char(on ? 1 : 0));
}

void EscPosBuilder::appendSize(int width, int height)
{
    // Width 2 and height 3 give (1 << 4) | 2 = 0x12.
    m_bytes.append(GS).append('!').append(char(((clampSize(width) - 1) << 4) | (clampSize(height) - 1)));
}

EscPosBuilder &EscPosBuilder::text(const QString &text, const EscPosStyle &style)
{
    const bool sized = clampSize(style.width) != 1 || clampSize(style.height) != 1;
    // On 48 columns, width 2 leaves 24 characters per line.
    const int room = m_profile.columns / clampSize(style.width);
    align(style.align);
    if (style.bold)
        appendBold(true);
    if (sized)
        appendSize(style.width, style.height);
    // Wrapping the printable form makes each QChar one sent byte, so the room matches what prints.
    const QStringList lines = wrap(EscPosEncoder::printable(text), room);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        m_bytes.append(EscPosEncoder::encode(lines[i]));
        if (i + 1 < lines.size())
            m_bytes.append(LF);
    }
    // Restoring size and bold here means every later operation starts at normal size and not bold.
    if (sized)
        appendSize(1, 1);
    if (style.bold)
        appendBold(false);
    m_bytes.append(LF);
    return *this;
}

QByteArrayView EscPosBuilder::Cell::line(qsizetype index) const
{
    if (wrapped.empty())
        return index == 0 ? text : QByteArrayView();
    if (index >= qsizetype(wrapped.size()))
        return QByteArrayView();
    const auto [start, length] = wrapped[size_t(index)];
    return QByteArrayView(wrappedBytes).sliced(start, length);
}

void EscPosBuilder::appendCell(QByteArrayView cell, int room, const EscPosStyle &style, bool last)
{
    const bool sized = clampSize(style.width) != 1 || clampSize(style.height) != 1;
    if (style.bold)
        m_bytes.append(ESC).append('E').append(char(1));
    if (sized)
        m_bytes.append(GS).append('!').append(char(((clampSize(style.width) - 1) << 4) | (clampSize(style.height) - 1)));
    // With room 12 and a 5-byte cell, pad is 7. Right alignment puts all 7 blanks first, while
    // centring puts 4 first and 3 after, leaning right.
    const qsizetype pad = std::max<qsizetype>(0, room - cell.size());
    qsizetype before = 0;
    if (style.align == EscPosAlign::Right)
        before = pad;
    else if (style.align == EscPosAlign::Center)
        before = pad - pad / 2;
    if (last) {
        // Trailing blanks are not sent.
        while (!cell.isEmpty() && cell.back() == ' ')
            cell.chop(1);
        if (cell.isEmpty())
            before = 0;
        m_bytes.append(before, ' ').append(cell);
    } else {
        // A cell that is not last is padded to its full room, so the next column starts at its
        // grid position.
        m_bytes.append(before, ' ').append(cell).append(pad - before, ' ');
    }
    if (sized)
        m_bytes.append(GS).append('!').append(char(0));
    if (style.bold)
        m_bytes.append(ESC).append('E').append(char(0));
}

namespace {

// Every width must be at least 1 and the widths must add up to exactly 12. {8, 4} passes, {6, 4}
// throws, and so does an empty row, whose sum is 0.
template<typename Columns>
void escPosCheckWidths(const Columns &columns)
{
    int units = 0;
    for (const auto &column : columns) {
        if (column.width < 1)
            throw std::invalid_argument("row column width must be at least 1");
        units += column.width;
    }
    if (units != EscPosProfile::gridUnits)
        throw std::invalid_argument("row column widths must add up to 12");
}

} // namespace

EscPosBuilder &EscPosBuilder::row(const std::vector<EscPosColumn> &columns)
{
    escPosCheckWidths(columns);
    // Existing cells are kept, so their bytes and wrappedBytes buffers reuse their capacity.
    m_cells.resize(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        Cell &cell = m_cells[c];
        cell.bytes.resize(0);
        EscPosEncoder::encodeInto(cell.bytes, columns[c].text);
        // The view is taken only after encoding, since appending to bytes may move its data.
        cell.text = cell.bytes;
        // On 48 columns there are 4 characters a unit, so 3 units at width 2 give 3 * 4 / 2 = 6.
        cell.room = columns[c].width * m_profile.charsPerUnit() / clampSize(columns[c].style.width);
        cell.style = columns[c].style;
    }
    appendRow(columns.size());
    return *this;
}

EscPosBuilder &EscPosBuilder::encodedRow(std::initializer_list<EscPosEncodedColumn> columns)
{
    escPosCheckWidths(columns);
    m_cells.resize(columns.size());
    size_t c = 0;
    for (const EscPosEncodedColumn &column : columns) {
        Cell &cell = m_cells[c++];
        // The view points straight at the caller's bytes; cell.bytes is left unused.
        cell.text = column.bytes;
        cell.room = column.width * m_profile.charsPerUnit() / clampSize(column.style.width);
        cell.style = column.style;
    }
    appendRow(columns.size());
    return *this;
}

void EscPosBuilder::appendRow(size_t count)
{
    // Printer bytes are the printable text, one byte a column, so cells are
    // measured, wrapped and padded as bytes.
    qsizetype lineCount = 1;
    for (size_t c = 0; c < count; ++c) {
        Cell &cell = m_cells[c];
        cell.wrapped.clear();
        // Only a cell longer than its room is wrapped. 10 bytes in a room of 12 stay one line with
        // wrapped empty.
        if (cell.text.size() > std::max(1, cell.room)) {
            cell.wrappedBytes.resize(0);
            wrapBytes(cell.text, cell.room, cell.wrappedBytes, cell.wrapped);
        }
        // The row prints as many lines as its tallest cell.
        lineCount = std::max(lineCount, cell.lineCount());
    }

    // Columns are placed by blank padding, so the row itself is sent left-aligned.
    align(EscPosAlign::Left);
    const auto isBlank = [](QByteArrayView text) {
        return std::all_of(text.begin(), text.end(), [](char b) { return b == ' '; });
    };
    for (qsizetype l = 0; l < lineCount; ++l) {
        // The last column that has something to print on this line; blanks after it are not sent.
        qsizetype last = -1;
        for (size_t c = 0; c < count; ++c) {
            if (!isBlank(m_cells[c].line(l)))
                last = qsizetype(c);
        }
        // When every cell of a line is blank, last stays -1 and the line is a bare LF.
        for (qsizetype c = 0; c <= last; ++c) {
            const Cell &cell = m_cells[size_t(c)];
            appendCell(cell.line(l), cell.room, cell.style, c == last);
        }
        m_bytes.append(LF);
    }
}

EscPosBuilder &EscPosBuilder::rule(QChar ch)
{
    m_bytes.append(EscPosEncoder::encode(QString(m_profile.columns, ch))).append(LF);
    return *this;
}

EscPosBuilder &EscPosBuilder::emptyLines(int count)
{
    // A negative count appends nothing.
    m_bytes.append(QByteArray(std::max(0, count), LF));
    return *this;
}

EscPosBuilder &EscPosBuilder::feed(int lines)
{
    m_bytes.append(ESC).append('d').append(char(std::clamp(lines, 0, 255)));
    return *this;
}

EscPosBuilder &EscPosBuilder::qrCode(const QString &data, int moduleSize, EscPosQrLevel level,
                                     EscPosAlign alignment)
{
    // An empty symbol cannot be stored; nothing is printed for it.
    const QByteArray payload = EscPosEncoder::encode(data);
    if (payload.isEmpty())
        return *this;
    if (!qrPayloadFits(payload, level))
        throw std::invalid_argument("QR code data longer than the largest QR code holds");
    align(alignment);
    appendQrFunction(m_bytes, 'A', QByteArray("\x32\x00", 2));                     // model 2
    appendQrFunction(m_bytes, 'C', QByteArray(1, char(std::clamp(moduleSize, 1, 16))));
    // The enum's values 48 to 51 are the bytes that fn 'E' takes for levels L to H.
    appendQrFunction(m_bytes, 'E', QByteArray(1, char(level)));
    appendQrFunction(m_bytes, 'P', QByteArray(1, '0') + payload);                  // store
    appendQrFunction(m_bytes, 'Q', QByteArray(1, '0'));                            // print
    return *this;
}

EscPosBuilder &EscPosBuilder::cut(int linesBefore)
{
    emptyLines(linesBefore);
    m_bytes.append(GS).append('V').append(char(0));
    return *this;
}

EscPosBuilder &EscPosBuilder::raw(const QByteArray &bytes)
{
    m_bytes.append(bytes);
    return *this;
}

// The same test qrCode() makes before throwing, so callers can check data first.
bool EscPosBuilder::qrCodeFits(const QString &data, EscPosQrLevel level)
{
    return qrPayloadFits(EscPosEncoder::encode(data), level);
}

void EscPosBuilder::wrapBytes(QByteArrayView text, int width, QByteArray &out,
                             std::vector<std::pair<qsizetype, qsizetype>> &lines)
{
    // The lines are written one after the other into out; the current line
    // is out's tail from lineStart.
    width = std::max(1, width);
    const qsizetype base = out.size();
    qsizetype lineStart = base;
    const auto emitLine = [&] {
        lines.emplace_back(lineStart - base, out.size() - lineStart);
        lineStart = out.size();
    };
    // A text that fits is kept as it stands, inner blanks included, as a single line.
    if (text.size() <= width) {
        out.append(text);
        emitLine();
        return;
    }
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        // Runs of blanks are skipped, so words on a wrapped line are joined by a single blank.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        qsizetype wordEnd = i;
        while (wordEnd < size && text[wordEnd] != ' ')
            ++wordEnd;
        QByteArrayView word = text.sliced(i, wordEnd - i);
        i = wordEnd;
        const qsizetype current = out.size() - lineStart;
        if (current > 0 && current + 1 + word.size() <= width) {
            out.append(' ').append(word);
            continue;
        }
        // For "ab cd efghij" at width 4, this closes "ab" and then "cd". "efghij" is then cut into
        // "efgh" by the loop below, and "ij" becomes the last line.
        if (current > 0)
            emitLine();
        while (word.size() > width) {
            out.append(word.first(width));
            emitLine();
            word = word.sliced(width);
        }
        out.append(word);
    }
    if (out.size() > lineStart || lines.empty())
        emitLine();
}

QStringList EscPosBuilder::wrap(const QString &text, int width)
{
    width = std::max(1, width);
    if (text.size() <= width)
        return {text};
    QStringList lines;
    QString current;
    // SkipEmptyParts collapses runs of blanks, matching wrapBytes. wrap("aa bb", 4) gives "aa" and
    // "bb".
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString word : words) {
        if (!current.isEmpty() && current.size() + 1 + word.size() <= width) {
            current += QLatin1Char(' ') + word;
            continue;
        }
        if (!current.isEmpty())
            lines.append(current);
        while (word.size() > width) {
            lines.append(word.left(width));
            word = word.mid(width);
        }
        current = word;
    }
    if (!current.isEmpty() || lines.isEmpty())
        lines.append(current);
    return lines;
}
