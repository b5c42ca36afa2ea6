#pragma once

class QPushButton;
class QString;
class QWidget;

// The picker fields' shape: an outlined button under its caption, in a column
// 200 wide. Names the field `name`, the caption name + "Label" and the button
// name + "Button"; the button is announced by the caption's text.
namespace CaptionedButton {

QPushButton *build(QWidget *field, const QString &name, const QString &caption);

} // namespace CaptionedButton
