#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>
#include <utility>

#include "app/controllers/controller_action.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// Base of every dialog shown as a navigator dialog route: a title, a content
// column that scrolls and a row of buttons. Shown in a window, the dialog is
// never larger than that window (less a margin): what does not fit scrolls.
//
// Keys: Escape is left to the route (which closes it only when a tap outside
// may). Return presses the focused button, else the default button; a field
// that keeps its own Enter, and a multi-line field, keep it. A dialog whose
// Return must never press anything (a scanner's Enter could finish what it
// is doing) says so with setReturnPressesButtons(false).
class ModalDialog : public QDialog
{
    Q_OBJECT
public:
    // title: the heading line; an empty title shows none.
    ModalDialog(const QString &objectName, const QString &title, QWidget *parent = nullptr);

    // The static openers of the dialog kinds are named open too.
    using QDialog::open;

    QString title() const;
    // Closes this dialog's route.
    void closeDialog();

    QScrollArea *scrollArea() const { return m_scroll; }
    // Whether a save of the dialog is waiting for its answer.
    bool isSaving() const { return m_saving; }

    QSize sizeHint() const override;
    // The room a dialog may take in a window of windowSize.
    static QSize roomIn(const QSize &windowSize);

protected:
    QLabel *titleLabel() const { return m_title; }
    // The content column, inside the scrolling area.
    QVBoxLayout *body() const { return m_body; }
    QHBoxLayout *buttonRow() const { return m_buttons; }
    // A button of the row at the end of the dialog, in the order added.
    QPushButton *addButton(const QString &objectName, const QString &text, const QColor &color);
    // A field label or message line of the body.
    QLabel *addLabel(const QString &objectName, const QString &text);
    // A text field of the body with an optional text before and after it and
    // a message line under it (objectName + "Error"), hidden while empty.
    QLineEdit *addField(const QString &objectName, const QString &accessibleName, const QString &prefix = {},
                        const QString &suffix = {});
    // Shows message under field; an empty message hides the line.
    void setFieldError(QLineEdit *field, const QString &message);

    // The button Return presses when no button has the focus.
    void setDefaultButton(QPushButton *button);
    void setReturnPressesButtons(bool presses);
    // Enter in field does what the field does with it, and nothing more.
    static void keepEnter(QWidget *field);
    // The size the dialog asks for before the window caps it; a negative
    // side keeps the size its layout asks for.
    void setPreferredSize(const QSize &size);

    // Inert while saving: its buttons and fields, and a tap outside or Escape.
    void setSaving(bool saving);
    // Saves, then tells the dialog: it turns inert and save(controller) runs
    // as the controller's action "what" (a failure is logged); once it has
    // answered, saved(dialog) or failed(dialog) runs if the dialog is still
    // there. A request of nothing has failed when it raised, a confirmation
    // also when it is false. failed turns the dialog back with setSaving(false).
    template<typename Dialog, typename C, typename Save, typename Saved, typename Failed>
    static void saveThen(Dialog *dialog, std::shared_ptr<C> controller, const QString &what, Save save, Saved saved,
                         Failed failed);

    // Called once the dialog has fitted itself to the window it is shown in,
    // and again whenever that window is resized.
    virtual void fittedToWindow(const QSize &window) { Q_UNUSED(window); }

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitToWindow();
    bool pressForReturn();

    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_body = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QPointer<QPushButton> m_defaultButton;
    bool m_returnPressesButtons = true;
    bool m_saving = false;
    QSize m_preferred{-1, -1};
    // What the dialog itself asked for, before any window capped it.
    QSize m_ownMinimum;
    QSize m_ownMaximum;
    bool m_hasOwnMinimum = false;
    bool m_sizesTaken = false;
    QPointer<QWidget> m_window;
};

template<typename Dialog, typename C, typename Save, typename Saved, typename Failed>
void ModalDialog::saveThen(Dialog *dialog, std::shared_ptr<C> controller, const QString &what, Save save, Saved saved,
                           Failed failed)
{
    static_cast<ModalDialog *>(dialog)->setSaving(true);
    runAction(std::move(controller), dialog, what,
              [what, save = std::move(save), saved = std::move(saved), failed = std::move(failed)](
                  std::shared_ptr<C> held, QPointer<Dialog> screen) -> QCoro::Task<> {
                  const bool stored = co_await ControllerAction::attempt(save(std::move(held)), what);
                  if (!screen)
                      co_return;
                  if (stored)
                      std::invoke(saved, *screen);
                  else
                      std::invoke(failed, *screen);
              });
}
