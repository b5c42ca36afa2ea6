#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>

// The authorised documents under tests/fixtures/receipts, optionally edited:
// edits holds pairs of (text, replacement), each text expected in the document.
inline QString receiptFixture(const QString &name, const QStringList &edits = {})
{
    QFile file(qEnvironmentVariable("PDV_SOURCE_DIR") + QStringLiteral("/tests/fixtures/receipts/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    QString xml = QString::fromUtf8(file.readAll());
    for (qsizetype i = 0; i + 1 < edits.size(); i += 2) {
        if (!xml.contains(edits[i]))
            qFatal("fixture %s has no \"%s\"", qPrintable(name), qPrintable(edits[i]));
        xml.replace(edits[i], edits[i + 1]);
    }
    return xml;
}

inline const QString cfeKey = QStringLiteral("35261211222333000181599000040190001234829110");
inline const QString nfceKey = QStringLiteral("31261222333444000190650010000045211192837467");
