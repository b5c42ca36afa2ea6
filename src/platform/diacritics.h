#pragma once

#include <QString>

// Letters without their accents, for comparing names as people type them:
// "São Paulo" and "Sao Paulo" fold to the same text.
class Diacritics
{
public:
    // The text with every combining mark removed ("Uberlândia" -> "Uberlandia").
    static QString fold(const QString &text);
    // Folded and lower-cased: the key under which two names compare equal.
    static QString key(const QString &text);
    static bool sameName(const QString &a, const QString &b);
};
