#pragma once

#include <QString>

// Compares dotted version texts ("1.2.10"). Trailing zero components do not
// count ("1.0" equals "1.0.0") and a suffix after the numbers ("-beta") is ignored.
class UpdaterVersion
{
public:
    // True when candidate reads as a version greater than current.
    static bool isNewer(const QString &candidate, const QString &current);
    // Negative, zero or positive as a is less than, equal to or greater than b;
    // a text without a leading number counts as the lowest version.
    static int compare(const QString &a, const QString &b);
};
