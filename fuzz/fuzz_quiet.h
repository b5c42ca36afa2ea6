#pragma once

#include <QtGlobal>

// Drops the console messages of the code under test: they only slow a run.
inline void silenceMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}
