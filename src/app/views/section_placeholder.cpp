/*
 * Shows the section's name in one centered label filling a vertical layout, and keeps the name for
 * name().
 */
#include "app/views/section_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

SectionPlaceholder::SectionPlaceholder(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
{
    setObjectName(QStringLiteral("sectionPlaceholder"));
    auto *label = new QLabel(name, this);
    label->setObjectName(QStringLiteral("sectionName"));
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("role", "placeholder");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
}
