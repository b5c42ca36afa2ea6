#pragma once

#include <QTemporaryDir>

// Points the local store at a fresh, empty folder for the life of the object.
class TempStore
{
public:
    TempStore();
    ~TempStore();
    QString path() const;

private:
    QTemporaryDir m_dir;
};
