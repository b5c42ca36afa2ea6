/*
 * Duration field built as a caption over a combo whose item data are the minutes from choices, in
 * the same order. A combo index therefore maps straight to a choices index.
 */
#include "app/views/appointments/filter_duration.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/widgets/accessible_combo_box.h"
#include "app/widgets/app_style.h"

FilterDuration::FilterDuration(const QString &label, int minutes, OnChanged onChanged, QWidget *parent)
    : QWidget(parent)
    , m_selectedDuration(minutes)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("appointmentFilterDuration"));
    setFixedWidth(200);
    auto *caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("appointmentFilterDurationLabel"));
    AppStyle::setRole(caption, QStringLiteral("hint"));
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("appointmentFilterDurationCombo"));
    for (const int choice : choices())
        m_combo->addItem(text(choice), choice);
    // indexOf gives -1 for minutes not in the list, which leaves the combo empty while
    // m_selectedDuration still holds the given value.
    m_combo->setCurrentIndex(int(choices().indexOf(minutes)));
    AccessibleComboBox::name(m_combo, label);
    // activated fires only on user choices, so the setCurrentIndex above does not call the
    // callback.
    connect(m_combo, &QComboBox::activated, this, &FilterDuration::choose);
    caption->setBuddy(m_combo);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(caption);
    layout->addWidget(m_combo);
}

const QList<int> &FilterDuration::choices()
{
    // Built once on the first call: 30 steps of 15 from 15 to 450, then 13 listed values, 43 in
    // all.
    static const QList<int> minutes = [] {
        QList<int> list;
        for (int m = 15; m <= 450; m += 15)
            list.append(m);
        list += {480, 495, 510, 540, 555, 570, 600, 615, 630, 660, 675, 690, 720};
        return list;
    }();
    return minutes;
}

QString FilterDuration::text(int minutes)
{
    // Hours and minutes are each padded to two digits: 450 gives "07:30".
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void FilterDuration::choose(int index)
{
    if (index < 0 || index >= choices().size())
        return;
    m_selectedDuration = choices().at(index);
    if (m_onChanged)
        m_onChanged(m_selectedDuration);
}
