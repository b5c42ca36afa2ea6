/*
 * GUI tests for the sales counter's dialogs (discount, credit card, barcode entry, weight, barcode
 * error) and for accessible naming across them. Each test gets a fresh ShellFixture from init(),
 * opens a dialog built by Routes through the fixture's navigator, drives it with simulated keys
 * and clicks, and checks labels, enabled states, the callbacks handed to Routes and whether the
 * navigator still holds the dialog. The credit dialog loads its card brands from the fixture's
 * fake server, so tests stub the brand-list route before opening it and wait with QTRY_* macros
 * for the reply to reach the screen.
 */
#include <QAccessible>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <nlohmann/json.hpp>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/routes/app_routes.h"
#include "app/views/sales/barcode_error_dialog.h"
#include "app/views/sales/cod_modal.h"
#include "app/views/sales/credit_dialog.h"
#include "app/views/sales/discount_dialog.h"
#include "app/views/sales/kg_modal.h"
#include "app/widgets/alert_dialog.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/network_image.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

// Path the credit dialog requests its brand list from; credit tests stub it on the fixture server
// before the dialog is created.
const QString kBrands = QStringLiteral("/private/v1/payment_method_flags/list");

// Builds a brand-list reply of count entries with ids from 100 and empty image URLs, wrapped under
// "content"; e.g. count 3 gives ids 100, 101, 102 named B0, B1, B2.
Json brandList(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"id", 100 + i}, {"name", "B" + std::to_string(i)}, {"image_url", ""}});
    return Json{{"content", list}};
}

} // namespace

class TestCounterDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void discountField_data();
    void discountField();
    void discountWithinMaximumInCents_data();
    void discountWithinMaximumInCents();
    void discountApplyReportsInOrderThenCloses();
    void discountCloseReportsNothing();

    void parcelCountStaysWithinBounds_data();
    void parcelCountStaysWithinBounds();
    void parcelValue_data();
    void parcelValue();
    void brandsInDisplayOrder_data();
    void brandsInDisplayOrder();
    void confirmWithoutBrandWarns();
    void failedBrandRequestLeavesNoBrands();
    void chosenBrandStaysDrawnAndFramed_data();
    void chosenBrandStaysDrawnAndFramed();

    void codeDialog_data();
    void codeDialog();
    void weightFormatterThroughKeys_data();
    void weightFormatterThroughKeys();
    void emptyWeightStaysOpen();
    void barcodeErrorClosesOnOk();
    void everyControlIsNamed_data();
    void everyControlIsNamed();

private:
    // Hands the dialog to the navigator and returns it cast to T; the cast yields null if Routes
    // built a different type.
    template<typename T>
    T *show(QWidget *dialog)
    {
        m_fixture->navigator().showDialog(dialog, true);
        return qobject_cast<T *>(dialog);
    }
    // A dialog counts as open while the navigator still lists it; closing removes it from that
    // list.
    bool isOpen(QWidget *dialog) const { return m_fixture->navigator().indexOf(dialog) >= 0; }
    CreditDialog *showCredit(const QString &amountText, int brands, std::optional<PaymentDetails> *reported);

    // Rebuilt in init() and destroyed in cleanup(), so no dialog, server stub or recorded request
    // carries over from one test to the next.
    std::unique_ptr<ShellFixture> m_fixture;
};

void TestCounterDialogs::init()
{
    // The shell must be opened before a test shows dialogs through its navigator or grabs its
    // window.
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
}

void TestCounterDialogs::cleanup()
{
    m_fixture.reset();
}

void TestCounterDialogs::discountField_data()
{
    QTest::addColumn<double>("initial");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("typed"); // "\b" erases the selected text
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<double>("applied");

    // The field starts with its whole text selected, so typed digits replace it: one digit reads
    // as whole reais ("5"), several as cents ("1200" gives "12,00"). enabled is true only while
    // the value is within the maximum, and applied is checked only on enabled rows.
    QTest::newRow("5 of 10, untouched") << 5.0 << 10.0 << "" << "5,00" << true << 5.0;
    QTest::newRow("typed over the selection to 12,00") << 5.0 << 10.0 << "1200" << "12,00" << false << 12.0;
    QTest::newRow("every digit deleted") << 5.0 << 10.0 << "\b" << "" << true << 0.0;
    QTest::newRow("20 of 10") << 20.0 << 10.0 << "" << "20,00" << false << 20.0;
    QTest::newRow("20 of 10 brought to 10") << 20.0 << 10.0 << "1000" << "10,00" << true << 10.0;
    QTest::newRow("maximum 0, value 0") << 0.0 << 0.0 << "" << "0,00" << true << 0.0;
    QTest::newRow("maximum 0, one cent") << 0.0 << 0.0 << "1" << "1" << false << 1.0;
    QTest::newRow("1500 of 2000") << 1500.0 << 2000.0 << "" << "1500,00" << true << 1500.0;
    QTest::newRow("one digit is whole reais") << 0.0 << 10.0 << "5" << "5" << true << 5.0;
}

void TestCounterDialogs::discountField()
{
    QFETCH(double, initial);
    QFETCH(double, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(double, applied);

    std::optional<double> reported;
    auto *dialog = show<DiscountDialog>(Routes::discountDialog(this, [&](double v) { reported = v; }, {}, {}, initial,
                                                               maximum, QString(), true));
    QLineEdit *field = dialog->valueField();
    QCOMPARE(dialog->title(), QStringLiteral("Desconto"));
    // Checked before the event loop runs: the apply button starts disabled, and the QTRY below
    // lets pending events select the field's text.
    QVERIFY(!dialog->applyButton()->isEnabled()); // the first frame
    QTRY_COMPARE(field->selectedText(), field->text());
    QCOMPARE(QApplication::focusWidget(), field);
    if (typed == QStringLiteral("\b"))
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), text);
    QCOMPARE(dialog->applyButton()->isEnabled(), enabled);
    // QString::number does not group thousands, so the one grouped maximum is spelled out as
    // "2.000,00", while 10 becomes "10.00" and then "10,00"; the field itself shows 1500 ungrouped
    // as "1500,00".
    const QString maximumText = maximum == 2000.0 ? QStringLiteral("2.000,00")
                                                  : QString::number(maximum, 'f', 2).replace('.', ',');
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("discountMaximumLabel"))->text(),
             QStringLiteral("Valor Máximo para Desconto: R$ ") + maximumText);
    // A disabled button ignores the click, so the callback is checked only for enabled rows.
    if (enabled) {
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCOMPARE(reported, std::optional<double>(applied));
    }
}

void TestCounterDialogs::discountWithinMaximumInCents_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    // 19,90 × 3 is 59.699999... in binary.
    QTest::newRow("exactly the maximum") << "5970" << true;
    QTest::newRow("one cent over") << "5971" << false;
    QTest::newRow("one cent under") << "5969" << true;
}

void TestCounterDialogs::discountWithinMaximumInCents()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    // The label still reads 59,70 and typing exactly 59,70 is accepted, so the dialog compares and
    // displays in whole cents: 5970 passes, 5971 does not.
    const double maximum = 19.90 * 3;
    auto *dialog = show<DiscountDialog>(Routes::discountDialog(nullptr, {}, {}, {}, 0.0, maximum, QString(), false));
    // With no value typed, 0,00 is within the maximum, so the button becomes enabled once the
    // dialog's events are processed.
    QTRY_VERIFY(dialog->applyButton()->isEnabled());
    QTest::keyClicks(dialog->valueField(), typed);
    QCOMPARE(dialog->applyButton()->isEnabled(), enabled);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("discountMaximumLabel"))->text(),
             QStringLiteral("Valor Máximo para Desconto: R$ 59,70"));
}

void TestCounterDialogs::discountApplyReportsInOrderThenCloses()
{
    QStringList calls;
    // Declared before the lambdas so they capture it by reference and see the dialog once it is
    // assigned below.
    QWidget *dialog = nullptr;
    // Tags any callback that fires after the navigator has dropped the dialog, so the expected
    // list proves all three run before closing.
    auto record = [&](const QString &call) { calls << call + (isOpen(dialog) ? "" : " (closed)"); };
    dialog = Routes::discountDialog(this, [&](double v) { record(QStringLiteral("apply %1").arg(v)); },
                                    [&](QVariant v) { record(QStringLiteral("recalculate %1").arg(v.toInt())); },
                                    [&](QString r) { record(QStringLiteral("reason ") + r); }, 2.5, 10.0,
                                    QStringLiteral("cliente fiel"), false);
    auto *discount = show<DiscountDialog>(dialog);
    // With the last Routes argument false the reason field is hidden; the close test passes true
    // and finds it shown.
    QVERIFY(!discount->reasonField()->isVisibleTo(discount));
    QTRY_VERIFY(discount->applyButton()->isEnabled());
    QTest::mouseClick(discount->applyButton(), Qt::LeftButton);
    // Apply reports the initial value, recalculate receives 0, and the reason passed to Routes is
    // echoed back, in that order.
    QCOMPARE(calls, QStringList({"apply 2.5", "recalculate 0", "reason cliente fiel"}));
    QVERIFY(!isOpen(dialog));
}

void TestCounterDialogs::discountCloseReportsNothing()
{
    int calls = 0;
    auto *dialog = show<DiscountDialog>(Routes::discountDialog(this, [&](double) { ++calls; },
                                                               [&](QVariant) { ++calls; }, [&](QString) { ++calls; },
                                                               1.0, 10.0, "", true));
    QVERIFY(dialog->reasonField()->isVisibleTo(dialog));
    QCOMPARE(dialog->reasonField()->placeholderText(), QStringLiteral("Motivo do desconto"));
    // Closing must not call any of the three callbacks.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("discountCloseButton")), Qt::LeftButton);
    QVERIFY(!isOpen(dialog));
    QCOMPARE(calls, 0);
}

// Stubs the brand route before the dialog is created so its request finds a reply: a non-negative
// brands gives a 200 list of that size, a negative one a 500 error. reported may be null, and then
// the payment callback drops the result.
CreditDialog *TestCounterDialogs::showCredit(const QString &amountText, int brands,
                                             std::optional<PaymentDetails> *reported)
{
    if (brands >= 0)
        m_fixture->server.onJson(QStringLiteral("GET"), kBrands, 200, brandList(brands));
    else
        m_fixture->server.onJson(QStringLiteral("GET"), kBrands, 500, Json{{"messages", "falhou"}});
    return show<CreditDialog>(Routes::creditDialog(this, amountText, [reported](PaymentDetails details) {
        if (reported)
            *reported = details;
    }));
}

void TestCounterDialogs::parcelCountStaysWithinBounds_data()
{
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("count");
    // The parcel count starts at 1 and is clamped to 1..12: 14 ups stop at 12, and one down then
    // gives 11.
    QTest::newRow("down at 1 leaves 1") << 0 << 1 << 1;
    QTest::newRow("up to 12") << 11 << 0 << 12;
    QTest::newRow("up at 12 leaves 12") << 14 << 0 << 12;
    QTest::newRow("up at 12, then down") << 14 << 1 << 11;
}

void TestCounterDialogs::parcelCountStaysWithinBounds()
{
    QFETCH(int, ups);
    QFETCH(int, downs);
    QFETCH(int, count);
    // Zero brands, since this test needs only the parcel controls.
    CreditDialog *dialog = showCredit(QStringLiteral("120.00"), 0, nullptr);
    auto *up = dialog->findChild<QToolButton *>(QStringLiteral("creditParcelUpButton"));
    auto *down = dialog->findChild<QToolButton *>(QStringLiteral("creditParcelDownButton"));
    QCOMPARE(up->accessibleName(), QStringLiteral("Aumentar parcelas"));
    for (int i = 0; i < ups; ++i)
        QTest::mouseClick(up, Qt::LeftButton);
    for (int i = 0; i < downs; ++i)
        QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(dialog->parcelCount(), count);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("creditParcelCount"))->text(), QString::number(count));
}

void TestCounterDialogs::parcelValue_data()
{
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("amountLabel");
    QTest::addColumn<QString>("parcelLabel");
    QTest::addColumn<QString>("parcelValue");
    // Labels use comma decimals and dot grouping, while the reported parcel value keeps a dot and
    // no grouping; e.g. 2500.5 in 2 shows R$ 1.250,25 and reports "1250.25", and 100 in 3 shows
    // 33,33.
    QTest::newRow("100 in 3") << "100.00" << 3 << "Valor a ser pago: R$ 100,00" << "Valor da parcela: R$ 33,33"
                              << "33.33";
    QTest::newRow("100 in 1") << "100.00" << 1 << "Valor a ser pago: R$ 100,00" << "Valor da parcela: R$ 100,00"
                              << "100.00";
    QTest::newRow("thousands") << "2500.5" << 2 << "Valor a ser pago: R$ 2.500,50" << "Valor da parcela: R$ 1.250,25"
                               << "1250.25";
    QTest::newRow("no amount") << "" << 2 << "Valor a ser pago: R$ 0,00" << "Valor da parcela: R$ 0,00" << "0.00";
}

void TestCounterDialogs::parcelValue()
{
    QFETCH(QString, amountText);
    QFETCH(int, count);
    QFETCH(QString, amountLabel);
    QFETCH(QString, parcelLabel);
    QFETCH(QString, parcelValue);
    std::optional<PaymentDetails> reported;
    CreditDialog *dialog = showCredit(amountText, 3, &reported);
    // Starting from one parcel, count - 1 clicks on the up button reach count.
    for (int i = 1; i < count; ++i)
        QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("creditParcelUpButton")), Qt::LeftButton);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("creditAmountLabel"))->text(), amountLabel);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("creditParcelValueLabel"))->text(), parcelLabel);

    // Brand tiles exist only once the brand reply has arrived; with three brands, 101 is the
    // second id.
    QTRY_VERIFY(dialog->findChild<QPushButton *>(QStringLiteral("creditBrand_101")));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("creditBrand_101")), Qt::LeftButton);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("creditNsuField")), "000123");
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("creditConfirmButton")), Qt::LeftButton);
    QVERIFY(reported);
    // The reported fields are, in order: brand id, parcel count as text, parcel value and NSU.
    QCOMPARE(*reported, (PaymentDetails{"101", QString::number(count), parcelValue, "000123"}));
    QVERIFY(!isOpen(dialog));
}

void TestCounterDialogs::brandsInDisplayOrder_data()
{
    QTest::addColumn<int>("brands");
    QTest::addColumn<QList<qint64>>("shown");
    // At most eight brands are shown, in a fixed order that is not by id; with fewer brands the
    // ids present keep their relative order from that list, e.g. three give 102, 101, 100.
    QTest::newRow("ten brands, B8 and B9 never shown")
        << 10 << QList<qint64>{107, 105, 102, 103, 104, 101, 100, 106};
    QTest::newRow("eight brands") << 8 << QList<qint64>{107, 105, 102, 103, 104, 101, 100, 106};
    QTest::newRow("three brands show only those") << 3 << QList<qint64>{102, 101, 100};
    QTest::newRow("one brand") << 1 << QList<qint64>{100};
}

void TestCounterDialogs::brandsInDisplayOrder()
{
    QFETCH(int, brands);
    QFETCH(QList<qint64>, shown);
    CreditDialog *dialog = showCredit(QStringLiteral("10.00"), brands, nullptr);
    // The no-brands label is present before the reply and must be removed once tiles exist.
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("creditNoBrandsLabel")));
    QTRY_COMPARE(dialog->shownBrands().size(), shown.size());
    QList<qint64> ids;
    for (const Credit &credit : dialog->shownBrands())
        ids << credit.id.value_or(-1);
    QCOMPARE(ids, shown);
    QTRY_VERIFY(!dialog->findChild<QLabel *>(QStringLiteral("creditNoBrandsLabel")));

    // Only the selected tile is fully opaque; choosing it again keeps it.
    auto opacity = [dialog](qint64 id) {
        auto *tile = dialog->findChild<QPushButton *>(QStringLiteral("creditBrand_%1").arg(id));
        const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(tile->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    auto *tile = dialog->findChild<QPushButton *>(QStringLiteral("creditBrand_%1").arg(shown.last()));
    QCOMPARE(tile->width(), 100);
    QTest::mouseClick(tile, Qt::LeftButton);
    // The second click must leave the tile selected: selection does not toggle off.
    QTest::mouseClick(tile, Qt::LeftButton);
    QCOMPARE(dialog->selectedBrand(), std::optional<qint64>(shown.last()));
    for (qint64 id : shown)
        QCOMPARE(opacity(id), id == shown.last() ? 1.0 : 0.5);
}

void TestCounterDialogs::confirmWithoutBrandWarns()
{
    std::optional<PaymentDetails> reported;
    CreditDialog *dialog = showCredit(QStringLiteral("50.00"), 2, &reported);
    // Waits for both tiles so a brand could be chosen; none is chosen before confirming.
    QTRY_COMPARE(dialog->shownBrands().size(), 2);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("creditConfirmButton")), Qt::LeftButton);
    // Confirming with no brand puts an alert above the credit dialog and reports nothing; OK
    // returns to the credit dialog.
    auto *alert = m_fixture->top<AlertDialog>();
    QVERIFY(alert);
    QCOMPARE(alert->text(), QStringLiteral("Selecione uma bandeira válida!"));
    QVERIFY(!reported);
    QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    QCOMPARE(m_fixture->top<CreditDialog>(), dialog);

    // An empty NSU is reported as the empty text.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("creditBrand_100")), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("creditConfirmButton")), Qt::LeftButton);
    QVERIFY(reported);
    QCOMPARE(reported->nsuText, QString());
    QCOMPARE(reported->flagId, QStringLiteral("100"));
}

void TestCounterDialogs::failedBrandRequestLeavesNoBrands()
{
    std::optional<PaymentDetails> reported;
    CreditDialog *dialog = showCredit(QStringLiteral("50.00"), -1, &reported);
    // Waits for the single brand request, then gives the 500 reply 100 ms to be handled before
    // checking that the no-brands label remains.
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kBrands).size(), 1);
    QTest::qWait(100);
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("creditNoBrandsLabel")));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("creditCancelButton")), Qt::LeftButton);
    QVERIFY(!isOpen(dialog));
    QVERIFY(!reported);
}

void TestCounterDialogs::chosenBrandStaysDrawnAndFramed_data()
{
    QTest::addColumn<bool>("imageLoads");
    QTest::newRow("brand images load") << true;
    QTest::newRow("brand images fail: the placeholder stays") << false;
}

// Every tile shows its image, or the image view's placeholder when the image
// fails; the chosen tile is drawn whole and framed in the primary colour.
void TestCounterDialogs::chosenBrandStaysDrawnAndFramed()
{
    QFETCH(bool, imageLoads);
    // A solid 80x50 PNG served as every brand's logo; without imageLoads the route is left
    // unregistered and each image view is expected to end in Failed.
    QImage logo(80, 50, QImage::Format_ARGB32);
    logo.fill(QColor(0x1a, 0x1f, 0x71));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    FakeBackOffice::Reply image;
    image.contentType = "image/png";
    image.body = png;
    if (imageLoads)
        m_fixture->server.on(QStringLiteral("GET"), QStringLiteral("/brands/logo.png"), image);
    Json list = Json::array();
    for (int i = 0; i < 3; ++i)
        list.push_back({{"id", 100 + i},
                        {"name", "B" + std::to_string(i)},
                        {"image_url", m_fixture->server.baseUrl().toStdString() + "/brands/logo.png"}});
    m_fixture->server.onJson(QStringLiteral("GET"), kBrands, 200, Json{{"content", list}});
    auto *dialog = show<CreditDialog>(Routes::creditDialog(nullptr, QStringLiteral("10.00"), {}));
    QTRY_COMPARE(dialog->shownBrands().size(), 3);
    const NetworkImage::State state = imageLoads ? NetworkImage::State::Loaded : NetworkImage::State::Failed;
    for (NetworkImage *view : dialog->findChildren<NetworkImage *>(QStringLiteral("creditBrandImage")))
        QTRY_COMPARE(view->state(), state);

    auto *chosen = dialog->findChild<QPushButton *>(QStringLiteral("creditBrand_101"));
    QTest::mouseClick(chosen, Qt::LeftButton);
    QVERIFY(chosen->isChecked());
    // Lets the new selection repaint before the window is grabbed.
    QTest::qWait(50);
    QWidget *window = m_fixture->window.get();
    const QColor primary = AppTheme::primary();
    for (auto *tile : dialog->findChildren<QPushButton *>()) {
        // Only brand tiles carry a brandId property; other buttons are skipped.
        if (!tile->property("brandId").isValid())
            continue;
        // With a margin of the dialog's own background around the tile.
        constexpr int margin = 4;
        // Grabs the tile plus 4 pixels on every side, so pixel (0, 0) lies in the margin and gives
        // the background colour; a 100-pixel-wide tile yields a 108-pixel-wide shot.
        const QRect area(tile->mapTo(window, QPoint(-margin, -margin)), tile->size() + QSize(2 * margin, 2 * margin));
        const QImage shot = window->grab(area).toImage();
        const QRgb background = shot.pixel(0, 0);
        int drawn = 0;
        bool framed = false;
        for (int y = margin; y < shot.height() - margin; ++y) {
            for (int x = margin; x < shot.width() - margin; ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // Counts tile pixels that differ from the background; more than 100 means an image
                // or the placeholder was drawn.
                drawn += shot.pixel(x, y) != background;
                // The frame is looked for only in the tile's leftmost three columns (x 4 to 6 with
                // this margin), as pixels within 8 per channel of the primary colour.
                framed = framed || (x < margin + 3 && qAbs(pixel.red() - primary.red()) < 8
                                    && qAbs(pixel.green() - primary.green()) < 8
                                    && qAbs(pixel.blue() - primary.blue()) < 8);
            }
        }
        QVERIFY2(drawn > 100, qPrintable(tile->objectName() + QStringLiteral(": %1 pixels drawn").arg(drawn)));
        QCOMPARE(framed, tile == chosen);
    }
}

void TestCounterDialogs::codeDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how"); // "enter", "confirm" or "close"
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<bool>("open");
    QTest::newRow("Enter with a code") << "0789123" << "enter" << QStringList{"0789123"} << false;
    QTest::newRow("CONFIRMAR with a code") << "42" << "confirm" << QStringList{"42"} << false;
    // An empty field neither reports nor closes, by Enter or by the confirm button, and an error
    // shows under the field.
    QTest::newRow("empty field stays") << "" << "confirm" << QStringList{} << true;
    QTest::newRow("empty field, Enter, stays") << "" << "enter" << QStringList{} << true;
    // Closing discards a typed code.
    QTest::newRow("FECHAR reports nothing") << "42" << "close" << QStringList{} << false;
}

void TestCounterDialogs::codeDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QStringList, reported);
    QFETCH(bool, open);
    QStringList codes;
    auto *dialog = show<codModal>(Routes::codeDialog(this, [&](QString code) { codes << code; }));
    QCOMPARE(dialog->title(), QStringLiteral("Código de Barras"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("codModalHint"))->text(),
             QStringLiteral("Informe o código de barras do produto"));
    QTRY_COMPARE(QApplication::focusWidget(), dialog->field());
    QTest::keyClicks(dialog->field(), typed);
    if (how == QStringLiteral("enter"))
        QTest::keyClick(dialog->field(), Qt::Key_Return);
    else
        QTest::mouseClick(dialog->findChild<QPushButton *>(how == QStringLiteral("close")
                                                               ? QStringLiteral("codModalCloseButton")
                                                               : QStringLiteral("codModalConfirmButton")),
                          Qt::LeftButton);
    QCOMPARE(codes, reported);
    QCOMPARE(isOpen(dialog), open);
    if (open) {
        auto *error = dialog->findChild<QLabel *>(QStringLiteral("codModalFieldError"));
        QVERIFY(error->isVisibleTo(dialog));
        QCOMPARE(error->text(), QStringLiteral("Por favor, insira um valor"));
    }
}

void TestCounterDialogs::weightFormatterThroughKeys_data()
{
    QTest::addColumn<double>("initial");
    QTest::addColumn<QString>("initialText");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<double>("weight");
    // The text is recorded after each key: with three digits it becomes a fraction of a kilo
    // (",125"), and with four the comma sits before the last three ("1,250", reported as 1.25); a
    // single digit stays whole kilos.
    QTest::newRow("1,250 kg") << 1.0 << "1,0" << "1250" << QStringList{"1", "12", ",125", "1,250"} << 1.25;
    QTest::newRow("one digit is whole kilos") << 1.0 << "1,0" << "5" << QStringList{"5"} << 5.0;
    QTest::newRow("leading zeros stay") << 2.5 << "2,5" << "0050" << QStringList{"0", "00", ",005", "0,050"} << 0.05;
    QTest::newRow("untouched") << 1.0 << "1,0" << "" << QStringList{} << 1.0;
}

void TestCounterDialogs::weightFormatterThroughKeys()
{
    QFETCH(double, initial);
    QFETCH(QString, initialText);
    QFETCH(QString, typed);
    QFETCH(QStringList, texts);
    QFETCH(double, weight);
    std::optional<double> reported;
    auto *dialog = show<kGModal>(Routes::weightDialog(this, initial, [&](double w) { reported = w; }));
    QCOMPARE(dialog->title(), QStringLiteral("Balança"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("kGModalFieldSuffix"))->text(), QStringLiteral("KG"));
    QLineEdit *field = dialog->field();
    QCOMPARE(field->text(), initialText);
    // The initial value is shown fully selected, so the first key replaces it.
    QTRY_COMPARE(field->selectedText(), initialText);
    QCOMPARE(QApplication::focusWidget(), field);
    QStringList seen;
    for (QChar key : typed) {
        QTest::keyClick(field, key.toLatin1());
        seen << field->text();
        // The cursor must stay at the end after each reformat, so the next key is appended.
        QCOMPARE(field->cursorPosition(), field->text().size());
    }
    QCOMPARE(seen, texts);
    // Return reports the parsed weight and closes; if nothing was typed, the initial 1.0 is
    // reported.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(reported, std::optional<double>(weight));
    QVERIFY(!isOpen(dialog));
}

void TestCounterDialogs::emptyWeightStaysOpen()
{
    std::optional<double> reported;
    auto *dialog = show<kGModal>(Routes::weightDialog(this, 1.0, [&](double w) { reported = w; }));
    QTRY_COMPARE(dialog->field()->selectedText(), QStringLiteral("1,0"));
    // Backspace erases the selected text, leaving the field empty.
    QTest::keyClick(dialog->field(), Qt::Key_Backspace);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("kGModalConfirmButton")), Qt::LeftButton);
    QVERIFY(isOpen(dialog));
    QVERIFY(!reported);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("kGModalFieldError"))->text(),
             QStringLiteral("Por favor, insira um valor"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("kGModalCloseButton")), Qt::LeftButton);
    QVERIFY(!isOpen(dialog));
    QVERIFY(!reported);
}

void TestCounterDialogs::barcodeErrorClosesOnOk()
{
    // Built directly instead of through Routes; it must become the top dialog.
    auto *dialog = show<BarcodeErrorDialog>(new BarcodeErrorDialog);
    QCOMPARE(m_fixture->top<BarcodeErrorDialog>(), dialog);
    QCOMPARE(dialog->text(), QStringLiteral("Código de barras inválido, tente novamente!"));
    QCOMPARE(dialog->okButton()->text(), QStringLiteral("OK"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QVERIFY(!isOpen(dialog));
}

void TestCounterDialogs::everyControlIsNamed_data()
{
    QTest::addColumn<QString>("dialog");
    // One row per dialog route; the last, startAmount, is built by the final else below.
    for (const char *name : {"discount", "credit", "code", "weight", "barcodeError", "openCash", "startAmount"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestCounterDialogs::everyControlIsNamed()
{
    QFETCH(QString, dialog);
    // Stubbed for every row so that the credit row has three brand tiles to inspect.
    m_fixture->server.onJson(QStringLiteral("GET"), kBrands, 200, brandList(3));
    QWidget *widget = nullptr;
    if (dialog == "discount")
        widget = Routes::discountDialog(nullptr, {}, {}, {}, 1.0, 2.0, "", true);
    else if (dialog == "credit")
        widget = Routes::creditDialog(nullptr, "10.00", {});
    else if (dialog == "code")
        widget = Routes::codeDialog(nullptr, {});
    else if (dialog == "weight")
        widget = Routes::weightDialog(nullptr, 1.0, {});
    else if (dialog == "barcodeError")
        widget = Routes::barcodeErrorDialog();
    else if (dialog == "openCash")
        widget = Routes::openCashDialog();
    else
        widget = Routes::startAmountDialog(10.0, 7);
    m_fixture->navigator().showDialog(widget, true);
    // Waits for the tiles so they are among the controls checked.
    if (auto *credit = qobject_cast<CreditDialog *>(widget))
        QTRY_COMPARE(credit->shownBrands().size(), 3);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(accessible->role(), QAccessible::Dialog);
    QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
    QVERIFY(!widget->objectName().isEmpty());
    // Only buttons and line edits are checked; each needs both an object name and an accessible
    // name.
    const auto controls = widget->findChildren<QWidget *>();
    int buttons = 0;
    for (QWidget *control : controls) {
        if (!qobject_cast<QAbstractButton *>(control) && !qobject_cast<QLineEdit *>(control))
            continue;
        QVERIFY2(!control->objectName().isEmpty(), qPrintable(control->metaObject()->className()));
        QVERIFY2(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                 qPrintable(control->objectName()));
        // A brand tile is a choice, announced with its checked state.
        const bool choice = control->objectName().startsWith(QStringLiteral("creditBrand_"));
        if (qobject_cast<QAbstractButton *>(control)) {
            QCOMPARE(QAccessible::queryAccessibleInterface(control)->role(),
                     choice ? QAccessible::CheckBox : QAccessible::Button);
            ++buttons;
        }
    }
    // Guards against a dialog whose buttons were never found, which would let the loop pass with
    // nothing checked.
    QVERIFY(buttons > 0);
}

PDV_TEST_MAIN(TestCounterDialogs)
#include "tst_counter_dialogs.moc"
