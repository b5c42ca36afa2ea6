/*
 * Strips accents by decomposing to NFD, dropping every non-spacing, spacing or enclosing combining
 * mark, and recomposing to NFC. key() lower-cases that result and sameName() compares two keys.
 */
#include "platform/diacritics.h"

QString Diacritics::fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        out.append(c);
    }
    return out.normalized(QString::NormalizationForm_C);
}

QString Diacritics::key(const QString &text)
{
    return fold(text).toLower();
}

bool Diacritics::sameName(const QString &a, const QString &b)
{
    return key(a) == key(b);
}
