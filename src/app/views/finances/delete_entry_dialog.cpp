/*
 * Asks whether a finance entry should be deleted and, on "OK", asks the entries controller to
 * cancel it, then reports the outcome with a success card or an error dialog. The work runs as a
 * coroutine that gets the controller and a QPointer to the dialog, so the dialog may close or be
 * destroyed while the request is pending. While the controller is loading, "OK" is disabled by
 * refresh and confirm also returns early, so one dialog never has two deletions in flight.
 */
#include "app/views/finances/delete_entry_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/entry_controller.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/icons.h"
#include "app/widgets/success_card.h"

// refresh is handed to bindController here, and refresh is what keys the OK button to the
// controller's loading state.
DeleteEntryDialog::DeleteEntryDialog(qint64 entryId, QWidget *parent)
    : ModalDialog(QStringLiteral("deleteEntryDialog"), QString(), parent)
    , m_entryId(entryId)
    , m_controller(bindController<EntriesController>(this, &DeleteEntryDialog::refresh))
{
    setAccessibleName(QStringLiteral("Deseja excluir o lançamento?"));
    body()->setContentsMargins(10, 30, 10, 30);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("deleteEntryDialogIcon"));
    icon->setAccessibleName(QStringLiteral("Pergunta"));
    icon->setPixmap(Icons::pixmap(Icons::Glyph::Help, AppStyle::statusBlue(), 100));
    icon->setFixedSize(100, 100);
    body()->addWidget(icon, 0, Qt::AlignHCenter);
    body()->addSpacing(20);
    QLabel *question = addLabel(QStringLiteral("deleteEntryDialogText"), QStringLiteral("Deseja excluir o lançamento?"));
    AppStyle::setText(question, 24, AppStyle::Weight::Bold);
    question->setAlignment(Qt::AlignCenter);
    body()->addSpacing(20);

    m_ok = addButton(QStringLiteral("deleteEntryDialogOkButton"), QStringLiteral("OK"), AppTheme::primary());
    m_cancel = addButton(QStringLiteral("deleteEntryDialogCancelButton"), QStringLiteral("CANCELAR"), AppTheme::disabled());
    connect(m_ok, &QPushButton::clicked, this, &DeleteEntryDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(m_ok);
}

DeleteEntryDialog::~DeleteEntryDialog() = default;

void DeleteEntryDialog::fittedToWindow(const QSize &window)
{
    // The dialog takes 30% of the window's width, e.g. a 1200-pixel window gives a 360-pixel
    // dialog; the height is passed as -1.
    setPreferredSize(QSize(int(window.width() * 0.3), -1));
}

void DeleteEntryDialog::confirm()
{
    // Guards against a second deletion, e.g. a double click that lands before refresh has disabled
    // the button.
    if (m_controller->isLoading())
        return;
    // The coroutine captures this plain copy rather than this; it reaches the dialog only through
    // the QPointer it is given.
    const qint64 entryId = m_entryId;
    runAction(m_controller, this, QStringLiteral("Delete finance entry"),
              [entryId](std::shared_ptr<EntriesController> controller, QPointer<DeleteEntryDialog> dialog) -> QCoro::Task<> {
                  bool deleted = false;
                  // Any exception from cancelEntry counts as a failed deletion, so the user sees
                  // the error dialog instead of the exception leaving the coroutine.
                  try {
                      deleted = co_await controller->cancelEntry(entryId);
                  } catch (...) {
                      deleted = false;
                  }
                  // The await may end after the dialog was closed or destroyed; then neither the
                  // success card nor the error dialog is opened.
                  if (!isOnScreen(dialog))
                      co_return;
                  if (deleted)
                      SuccessCard::open(navigatorOf(dialog), QStringLiteral("Deletado com sucesso!"), 2000);
                  else
                      ErrorDialog::open(navigatorOf(dialog), QStringLiteral("Não foi possivel deletar!"));
              });
}

void DeleteEntryDialog::refresh()
{
    // Mirrors the guard in confirm: OK is enabled exactly when no controller work is loading.
    m_ok->setEnabled(!m_controller->isLoading());
}
