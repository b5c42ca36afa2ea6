/*
 * Checks the application style sheet role by role on real widgets: the fonts and colours of label
 * roles, drawer-item text as its look changes, container backgrounds read from grabbed pixels, how
 * a choice button shows its selection, that focus does not shrink a button's content rect, and the
 * contrast of text on filled roles. initTestCase applies AppTheme to the application and sets
 * AppStyle's sheet once. Each test then reads results after polishing or showing its widgets, and
 * some tests also set the sheet on their own window.
 */
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "support/test_registry.h"

// The roles of the application's style sheet give the looks the screens had
// with sheets of their own.
class TestAppStyle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void labelRoles_data();
    void labelRoles();
    void drawerItemFollowsItsLook_data();
    void drawerItemFollowsItsLook();
    void containersPaintTheirBackground_data();
    void containersPaintTheirBackground();
    void choiceShowsItsSelection_data();
    void choiceShowsItsSelection();
    void focusRingLeavesTheLabelItsRoom_data();
    void focusRingLeavesTheLabelItsRoom();
    void filledButtonsTextIsReadable_data();
    void filledButtonsTextIsReadable();
};

void TestAppStyle::initTestCase()
{
    AppTheme::apply(*qApp);
    // The rules themselves, wherever the sheet is set.
    qApp->setStyleSheet(AppStyle::sheet());
}

void TestAppStyle::labelRoles_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QColor>("colour"); // invalid: the palette's own

    QTest::newRow("title") << "title" << 20 << int(QFont::Medium) << QColor();
    QTest::newRow("bodyText") << "bodyText" << 15 << int(QFont::Normal) << QColor(0x55, 0x55, 0x55);
    QTest::newRow("placeholder") << "placeholder" << 24 << int(QFont::Normal) << QColor(0x61, 0x61, 0x61);
}

void TestAppStyle::labelRoles()
{
    QFETCH(QString, role);
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    QFETCH(QColor, colour);

    QLabel label(QStringLiteral("Texto"));
    label.setProperty("role", role);
    // Polishing applies the sheet without showing the label, so its font and palette already carry
    // the role's values.
    label.ensurePolished();
    QCOMPARE(label.font().pixelSize(), pixelSize);
    QCOMPARE(int(label.font().weight()), weight);
    // The title row gives no colour, so the palette's own text colour is left unchecked.
    if (colour.isValid())
        QCOMPARE(label.palette().color(QPalette::WindowText), colour);
}

void TestAppStyle::drawerItemFollowsItsLook_data()
{
    QTest::addColumn<QString>("look");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("text");

    QTest::newRow("normal") << "normal" << false << QColor(0x21, 0x21, 0x21);
    QTest::newRow("faded grey") << "fadedGrey" << false << QColor(0x9e, 0x9e, 0x9e);
    QTest::newRow("selected") << "normal" << true << AppTheme::primary();
}

void TestAppStyle::drawerItemFollowsItsLook()
{
    QFETCH(QString, look);
    QFETCH(bool, selected);
    QFETCH(QColor, text);

    QPushButton button(QStringLiteral("Vendas"));
    button.setProperty("role", "drawerItem");
    // The button starts with the opposite of the row's state and the "normal" look, so the checked
    // colour can only come from the changes made after it is shown.
    button.setProperty("selected", !selected);
    AppStyle::setLook(&button, "look", QStringLiteral("normal"));
    button.show();
    // A change after the button is on screen takes effect too.
    button.setProperty("selected", selected);
    AppStyle::setLook(&button, "look", look);
    QCOMPARE(button.palette().color(QPalette::ButtonText), text);
    // Every row keeps the same 15 px font whatever its look or selection.
    QCOMPARE(button.font().pixelSize(), 15);
}

void TestAppStyle::containersPaintTheirBackground_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QColor>("paletteColour"); // invalid: none set
    QTest::addColumn<QColor>("expected");

    QTest::newRow("card") << "card" << QColor() << QColor(Qt::white);
    QTest::newRow("footer") << "footer" << QColor() << QColor(0xee, 0xee, 0xee);
    QTest::newRow("snack bar") << "snackBar" << QColor() << QColor(0x32, 0x32, 0x32);
    // The company's colour reaches the app bar through its palette.
    QTest::newRow("app bar") << "appBar" << QColor(0xff, 0xd7, 0x00) << QColor(0xff, 0xd7, 0x00);
}

void TestAppStyle::containersPaintTheirBackground()
{
    QFETCH(QString, role);
    QFETCH(QColor, paletteColour);
    QFETCH(QColor, expected);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *frame = new QFrame(&window);
    // Without this attribute a plain frame would not paint the sheet's background for its role.
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setProperty("role", role);
    // Only the app bar row sets a palette. Its Window colour, with auto-fill on, is what must show
    // through.
    if (paletteColour.isValid()) {
        frame->setAutoFillBackground(true);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, paletteColour);
        frame->setPalette(palette);
    }
    frame->setFixedSize(120, 60);
    layout->addWidget(frame);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The centre pixel of the 120×60 frame lies away from any border the role may draw.
    const QImage shot = frame->grab().toImage();
    QCOMPARE(shot.pixelColor(60, 30), expected);
}

void TestAppStyle::choiceShowsItsSelection_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("not chosen") << false << AppTheme::primary();
    // darker(140) divides the colour's value by 1.4, so a value of 200 becomes about 143.
    QTest::newRow("chosen") << true << AppTheme::primary().darker(140);
}

void TestAppStyle::choiceShowsItsSelection()
{
    QFETCH(bool, selected);
    QFETCH(QColor, expected);

    // A plain push button: the chosen one is told apart by its look only.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("Matriz"), &window);
    button->setProperty("role", "choice");
    button->setProperty("selected", false);
    button->setFixedSize(120, 40);
    layout->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The selection changes after the button is on screen, so the new look has to take effect
    // without rebuilding it.
    AppStyle::setLook(button, "selected", selected);
    // The button is not checkable: the chosen one can be told apart only through its painted fill.
    QVERIFY(!button->isCheckable());
    const QImage shot = button->grab().toImage();
    // The pixel at x 6, halfway down the 40 px height, lies in the fill beside the centred text.
    QCOMPARE(shot.pixelColor(6, 20).rgba(), expected.rgba()); // beside the text
}

void TestAppStyle::focusRingLeavesTheLabelItsRoom_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("text");

    // Roles with and without a border of their own, and a filled button.
    for (const char *role : {"textButton", "plainTextButton", "closeButton", "link", "outlined", "outlinedAction",
                             "iconButton", "flatLine", "shadedLine", "outlinedCardButton", "choice", "tile",
                             "catalogueCard", "payButton", "panelEntry", "rowMoney", "rowDelete", "filled"})
        QTest::newRow(role) << role << QStringLiteral("ALTERAR CLIENTE");
    QTest::newRow("company choice") << "choice" << QStringLiteral("Unidade Paulista");
    QTest::newRow("short label") << "closeButton" << QStringLiteral("Fechar");
}

// The ring a focused button wears is drawn where its border already was: the
// label keeps the same room with the focus as without.
void TestAppStyle::focusRingLeavesTheLabelItsRoom()
{
    QFETCH(QString, role);
    QFETCH(QString, text);

    QWidget window;
    window.setStyleSheet(AppStyle::sheet());
    auto *layout = new QHBoxLayout(&window);
    auto *button = new QPushButton(text, &window);
    if (role == QLatin1String("filled"))
        AppStyle::setFilledButton(button, AppTheme::primary());
    else
        button->setProperty("role", role);
    auto *other = new QPushButton(QStringLiteral("Outro"), &window);
    layout->addWidget(button);
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Squeezed to the least the layout grants it.
    button->setFixedSize(button->sizeHint());
    // Builds the option as the button's painting would, adding HasFocus only while the button
    // really has focus, and asks the style for the label's area.
    const auto contents = [button] {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (button->hasFocus())
            option.state |= QStyle::State_HasFocus;
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    };
    // Focus goes to the other button first, so the first measurement is taken without focus.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    const QRect unfocused = contents();
    // The unfocused area has to fit the whole label; the role is named in the failure message.
    QVERIFY2(unfocused.width() >= button->fontMetrics().horizontalAdvance(text), qPrintable(role));
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    // The focused area must equal the unfocused one exactly, in position as well as size.
    QCOMPARE(contents(), unfocused);
}

namespace {

double appStyleLuminance(const QColor &colour)
{
    // Relative luminance of an sRGB colour. Each channel is linearized and then weighted, so white
    // gives 1.0 and black gives 0. A channel of 0.5 becomes about 0.214.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

void TestAppStyle::filledButtonsTextIsReadable_data()
{
    QTest::addColumn<QString>("role");
    for (const char *role : {"catalogueCard", "choice", "rowDelete"})
        QTest::newRow(role) << role;
}

// A button filled with a colour of its role writes its own text in a colour
// that reads on that fill.
void TestAppStyle::filledButtonsTextIsReadable()
{
    QFETCH(QString, role);

    QWidget window;
    window.setStyleSheet(AppStyle::sheet());
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("Pesquisar\nItem"), &window);
    button->setProperty("role", role);
    button->setFixedSize(140, 80);
    layout->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The pixel at 8,8 lies inside the fill, clear of the two-line text in the middle.
    const QColor fill = button->grab().toImage().pixelColor(8, 8);
    const QColor text = button->palette().color(QPalette::ButtonText);
    const double lighter = std::max(appStyleLuminance(fill), appStyleLuminance(text));
    const double darker = std::min(appStyleLuminance(fill), appStyleLuminance(text));
    // Contrast ratio: white on black gives 1.05 / 0.05 = 21, and equal colours give 1. The fill
    // and text must reach at least 3.
    const double contrast = (lighter + 0.05) / (darker + 0.05);
    QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), fill.name()).arg(contrast)));
}

// Registered as "tst_app_style" with a QApplication, since it paints and grabs widgets.
PDV_TEST_MAIN(TestAppStyle)
#include "tst_app_style.moc"
