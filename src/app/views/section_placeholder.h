#pragma once

#include <QWidget>

// Stands for a section of the home shell whose own screen is not there yet:
// a plain page with the section's name.
class SectionPlaceholder : public QWidget
{
    Q_OBJECT
public:
    explicit SectionPlaceholder(const QString &name, QWidget *parent = nullptr);

    QString name() const { return m_name; }

private:
    QString m_name;
};
