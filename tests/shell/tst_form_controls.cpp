/*
 * Tests the submit button and text field widgets from the user's side. Clicks, typed keys and
 * Return go through QTest, and the results are read from callbacks, sizes, echo mode, focus and
 * grabbed pixels. The button runs an action only when it is given one and disables itself
 * otherwise, and it swaps its text for a progress child on request. The field reports its whole
 * text through its enter callback only on Return, and the first of two fields shown takes the
 * focus.
 */
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/widgets/app_theme.h"
#include "app/widgets/fandrico_submit_button.h"
#include "app/widgets/fandrico_text_form_field.h"
#include "support/test_registry.h"

class TestFormControls : public QObject
{
    Q_OBJECT

private slots:
    void buttonRunsItsActionOnlyWhenItHasOne_data();
    void buttonRunsItsActionOnlyWhenItHasOne();
    void buttonShowsTextOrProgress();
    void fieldRunsItsEnterActionWithItsText_data();
    void fieldRunsItsEnterActionWithItsText();
    void firstFieldShownHoldsTheFocus();
};

void TestFormControls::buttonRunsItsActionOnlyWhenItHasOne_data()
{
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<int>("expectedRuns");
    QTest::addColumn<QRgb>("expectedFill");

    // With an action, the expected fill equals the colour passed to the constructor; without one,
    // the button is disabled and a different fixed fill is expected.
    QTest::newRow("with an action") << true << 1 << QRgb(0xff435f7a);
    QTest::newRow("without an action") << false << 0 << QRgb(0xff999999);
}

void TestFormControls::buttonRunsItsActionOnlyWhenItHasOne()
{
    QFETCH(bool, withAction);
    QFETCH(int, expectedRuns);
    QFETCH(QRgb, expectedFill);

    QWidget host;
    auto *button = new FandricoSubmitButton(QColor::fromRgba(0xff435f7a), AppTheme::disabled(), &host);
    button->showText(QStringLiteral("Entrar"), Qt::white);
    int runs = 0;
    // A default-built Action is empty, which the button treats as having no action at all.
    button->setAction(withAction ? FandricoSubmitButton::Action([&] { ++runs; }) : FandricoSubmitButton::Action());
    host.resize(700, 100);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The host is 700 wide but the button settles at 600 by 35, so the layout does not stretch it
    // to the host's width.
    QCOMPARE(button->size(), QSize(600, 35));

    // On the disabled button the click is dropped, so runs stays 0 in that row.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(runs, expectedRuns);
    QCOMPARE(button->isEnabled(), withAction);
    // The fill drawn in the middle of the button.
    const QImage image = button->grab().toImage();
    QCOMPARE(image.pixelColor(image.width() / 4, image.height() / 2).rgba(), expectedFill);
}

void TestFormControls::buttonShowsTextOrProgress()
{
    FandricoSubmitButton button(Qt::white, AppTheme::disabled());
    button.showText(QStringLiteral("Voltar"));
    QCOMPARE(button.text(), QStringLiteral("Voltar"));
    QVERIFY(!button.showsProgress());
    // showProgress clears the text and adds a child named progressIndicator; a later showText
    // removes that child again.
    button.showProgress();
    QCOMPARE(button.text(), QString());
    QVERIFY(button.showsProgress());
    QVERIFY(button.findChild<QWidget *>(QStringLiteral("progressIndicator")));
    button.showText(QStringLiteral("Voltar"));
    QVERIFY(!button.findChild<QWidget *>(QStringLiteral("progressIndicator")));
}

void TestFormControls::fieldRunsItsEnterActionWithItsText_data()
{
    QTest::addColumn<bool>("obscured");
    QTest::addColumn<QString>("typed");

    QTest::newRow("plain") << false << QStringLiteral("ana@loja.com");
    QTest::newRow("obscured") << true << QStringLiteral("s3nh@ secreta");
    // The empty row checks that Return with nothing typed still calls back once, with an empty
    // string.
    QTest::newRow("empty") << false << QString();
}

void TestFormControls::fieldRunsItsEnterActionWithItsText()
{
    QFETCH(bool, obscured);
    QFETCH(QString, typed);

    QStringList entered;
    // The callback appends every text it gets, so the final compare also proves that it ran
    // exactly once.
    FandricoTextFormField field(QStringLiteral("Senha"), AppTheme::secondary(), AppTheme::primary(), Qt::white, obscured,
                                [&](const QString &text) { entered << text; });
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QCOMPARE(field.size(), QSize(600, 45));
    QCOMPARE(field.echoMode(), obscured ? QLineEdit::Password : QLineEdit::Normal);
    QCOMPARE(field.label(), QStringLiteral("Senha"));
    QTest::keyClicks(&field, typed);
    // Typing alone must not call back; only the Return key below does.
    QVERIFY(entered.isEmpty());
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(entered, QStringList{typed});
}

void TestFormControls::firstFieldShownHoldsTheFocus()
{
    QWidget screen;
    auto *layout = new QVBoxLayout(&screen);
    // These fields are built without an enter callback, which the constructor allows.
    auto *first = new FandricoTextFormField(QStringLiteral("Usuário"), AppTheme::secondary(), AppTheme::primary(),
                                            Qt::white, false);
    auto *second = new FandricoTextFormField(QStringLiteral("Senha"), AppTheme::secondary(), AppTheme::primary(),
                                             Qt::white, true);
    layout->addWidget(first);
    layout->addWidget(second);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Focus arrives through events after show, so QTRY waits for it rather than checking once.
    QTRY_COMPARE(screen.focusWidget(), first);
}

PDV_TEST_MAIN(TestFormControls)
#include "tst_form_controls.moc"
