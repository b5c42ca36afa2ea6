/*
 * Read-only dialog listing an appointment's history. The constructor adds one row per entry in
 * list order, then a stretch and a close button. Each row stacks the change text, a line with the
 * user and timestamp, and a divider. The entry's index is appended to every object name in its
 * row.
 */
#include "app/views/appointments/history_modal.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/plain_text.h"
#include "app/widgets/safe_text_browser.h"

namespace {

// Icon of 18 pixels in the primary colour, with an accessible name because the pixmap carries no
// text.
QLabel *iconLabel(QWidget *parent, Icons::Glyph glyph, const QString &name)
{
    auto *icon = new QLabel(parent);
    icon->setPixmap(Icons::pixmap(glyph, AppTheme::primary(), 18));
    icon->setAccessibleName(name);
    return icon;
}

} // namespace

HistoryModal::HistoryModal(QList<AppoitmentModel> history, QWidget *parent)
    : ModalDialog(QStringLiteral("historyModal"), QStringLiteral("Informações do Histórico"), parent)
{
    setPreferredSize(QSize(700, -1));
    for (int i = 0; i < history.size(); ++i)
        body()->addWidget(buildRow(history.at(i), i));
    // The stretch after the rows keeps them packed at the top when the dialog is taller than its
    // content.
    body()->addStretch(1);
    auto *close = addButton(QStringLiteral("historyModalCloseButton"), QStringLiteral("Fechar"), AppTheme::primary());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(close);
}

QWidget *HistoryModal::buildRow(const AppoitmentModel &entry, int index)
{
    // Index 2 gives historyRow2, historyChange2, historyUser2, historyDate2 and historyDivider2,
    // so rows can be told apart by object name.
    const QString suffix = QString::number(index);
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("historyRow") + suffix);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *change = new SafeTextBrowser(row);
    change->setObjectName(QStringLiteral("historyChange") + suffix);
    change->setAccessibleName(QStringLiteral("Alteração"));
    // A missing change text or user name becomes an empty string, so the row still shows, with
    // those parts blank.
    change->setServerHtml(entry.changesText.value_or(QString()));
    column->addWidget(change);
    column->addSpacing(5);

    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(iconLabel(row, Icons::Glyph::Person, QStringLiteral("Usuário")));
    line->addSpacing(8);
    auto *user = PlainText::label(entry.userName.value_or(QString()), row);
    user->setObjectName(QStringLiteral("historyUser") + suffix);
    user->setAccessibleName(QStringLiteral("Usuário"));
    line->addWidget(user);
    line->addSpacing(16);
    line->addWidget(iconLabel(row, Icons::Glyph::List, QStringLiteral("Data")));
    line->addSpacing(8);
    // Day, month and year, then the time in 24-hour form, all zero-padded.
    auto *when = new QLabel(entry.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")), row);
    when->setObjectName(QStringLiteral("historyDate") + suffix);
    when->setAccessibleName(QStringLiteral("Data"));
    line->addWidget(when);
    line->addStretch(1);
    column->addLayout(line);

    auto *divider = new QFrame(row);
    divider->setObjectName(QStringLiteral("historyDivider") + suffix);
    divider->setFixedHeight(2);
    AppStyle::setRole(divider, QStringLiteral("divider"));
    column->addWidget(divider);
    return row;
}
