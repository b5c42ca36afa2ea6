#pragma once

#include "platform/escpos_column.h"
#include "platform/escpos_profile.h"
#include "platform/escpos_style.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

// A column whose text is printer bytes already (EscPosEncoder::encode, or
// plain ASCII): the bytes are measured, wrapped and padded as they stand.
struct EscPosEncodedColumn
{
    QByteArrayView bytes;
    int width = 12;
    EscPosStyle style;
};

enum class EscPosQrLevel { L = 48, M = 49, Q = 50, H = 51 };

// Builds one ESC/POS job. Each operation appends its bytes; bytes() gives the job.
//
// Between operations the printer is left at normal size and not bold; text and
// row operations set the alignment they need, so a raw alignment command only
// affects what the caller prints itself (rule lines, QR codes without alignment).
//
// Texts are measured as they print (EscPosEncoder::printable): one column per
// printed character, whatever the text's Unicode form.
// Wrapping: a text longer than its room (the line for text(), the column for row())
// breaks at blanks onto further lines; a word longer than the room is cut. A row
// whose cells wrap prints as several lines, the other cells blank on the extra lines.
// Rows are padded with blanks to their columns (a centred text with an odd margin
// leans right, away from a right-aligned neighbour); trailing blanks are not sent.
class EscPosBuilder
{
public:
    explicit EscPosBuilder(EscPosProfile profile = EscPosProfile::load(QStringLiteral("default")));

    const EscPosProfile &profile() const { return m_profile; }
    const QByteArray &bytes() const { return m_bytes; }
    // Room for a job of about that many bytes, so that it is written into one buffer.
    void reserve(qsizetype size) { m_bytes.reserve(size); }

    // ESC @ followed by ESC t of the profile's code table: how every job starts.
    EscPosBuilder &begin();
    EscPosBuilder &reset();                   // ESC @
    EscPosBuilder &codeTable(int table);      // ESC t n
    EscPosBuilder &align(EscPosAlign align);  // ESC a n
    EscPosBuilder &text(const QString &text, const EscPosStyle &style = {});
    EscPosBuilder &row(const std::vector<EscPosColumn> &columns);
    // The same row from texts in printer bytes.
    EscPosBuilder &encodedRow(std::initializer_list<EscPosEncodedColumn> columns);
    EscPosBuilder &rule(QChar ch = QLatin1Char('-'));
    EscPosBuilder &emptyLines(int count);     // count x LF
    EscPosBuilder &feed(int lines);           // ESC d n
    // Throws std::invalid_argument for data that does not fit (qrCodeFits).
    EscPosBuilder &qrCode(const QString &data, int moduleSize = 4,
                          EscPosQrLevel level = EscPosQrLevel::L,
                          EscPosAlign align = EscPosAlign::Center);
    // linesBefore empty lines, then GS V 0 (full cut).
    EscPosBuilder &cut(int linesBefore = 5);
    EscPosBuilder &raw(const QByteArray &bytes);

    // Whether the data, as it is sent, fits in the largest QR code of that
    // error correction level.
    static bool qrCodeFits(const QString &data, EscPosQrLevel level);

    // The wrapping rule above, for a room of width characters (of a text
    // already in printable form).
    static QStringList wrap(const QString &text, int width);

private:
    // A row's cell: its text in printer bytes, and its lines when it wraps
    // (spans of the joined lines in wrappedBytes).
    struct Cell
    {
        QByteArray bytes;  // the encoded text of a QString column
        QByteArrayView text;
        QByteArray wrappedBytes;
        std::vector<std::pair<qsizetype, qsizetype>> wrapped;
        int room = 0;
        EscPosStyle style;

        qsizetype lineCount() const { return wrapped.empty() ? 1 : qsizetype(wrapped.size()); }
        QByteArrayView line(qsizetype index) const;
    };

    void appendBold(bool on);
    void appendSize(int width, int height);
    void appendCell(QByteArrayView cell, int room, const EscPosStyle &style, bool last);
    // The cells' rooms and wrapped lines, then the row's lines.
    void appendRow(size_t count);
    // wrap() on printer bytes, which are one character a byte.
    static void wrapBytes(QByteArrayView text, int width, QByteArray &out,
                          std::vector<std::pair<qsizetype, qsizetype>> &lines);

    EscPosProfile m_profile;
    QByteArray m_bytes;
    std::vector<Cell> m_cells;  // kept from row to row
};
