#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Base of the small dialogs shown as navigator dialog routes: a title, a
// content column and a row of buttons. Escape is left to the route (which
// closes it only when a tap outside may), and Enter never presses a button
// on its own: each dialog wires Enter in its fields itself.
class ModalDialog : public QDialog
{
    Q_OBJECT
public:
    ModalDialog(const QString &objectName, const QString &title, QWidget *parent = nullptr);

    QString title() const;
    // Closes this dialog's route.
    void closeDialog();

protected:
    QVBoxLayout *body() const { return m_body; }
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

    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QVBoxLayout *m_body = nullptr;
    QLayout *m_buttons = nullptr;
};
