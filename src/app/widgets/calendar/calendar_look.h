#pragma once

#include <QColor>
#include <QLocale>

// The calendar's colours and the locale of its day and month names.
namespace CalendarLook {

constexpr int kSelectionWidth = 2;

inline QColor gridLine() { return QColor(0, 0, 0, 0x18); }
inline QColor workingDay() { return Qt::white; }
inline QColor nonWorkingDay() { return QColor(0xF5, 0xF5, 0xF5); }
inline QColor otherMonthText() { return QColor(0x9E, 0x9E, 0x9E); }
// The selected cell's border: the blue accent.
inline QColor selection() { return QColor(0x44, 0x8A, 0xFF); }
// Saturday and Sunday.
inline bool isWorkingDay(int dayOfWeek) { return dayOfWeek < 6; }
inline QLocale locale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

} // namespace CalendarLook
