/*
 * Checks CardItem's layout at the widths the counter gives its cards. A photo that fails to load
 * must draw its error icon inside the photo and its errorIconRect, away from the name, price and
 * availability labels. The icon is found by rendering the photo alone into a transparent image and
 * bounding every pixel that was drawn. The name must be its first 15 characters plus "...", with
 * the full name as tooltip. When the card is narrower, the shown text still ends in dots, starts
 * the name and fits the label. Every row fixes the width and shows the card before measuring.
 */
#include <QImage>
#include <QLabel>
#include <QTest>

#include "app/views/sales/card_item.h"
#include "app/widgets/network_image.h"
#include "support/test_registry.h"

namespace {

// The smallest rectangle holding every pixel drawn into image.
QRect drawnArea(const QImage &image)
{
    // The area starts as a null rectangle and each drawn pixel's 1×1 rectangle is united into it.
    // If nothing was drawn it stays empty, which the test then rejects.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any alpha above zero counts, including anti-aliased edges, because the image was
            // filled transparent beforehand.
            if (qAlpha(image.pixel(x, y)) > 0)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class TestCardItem : public QObject
{
    Q_OBJECT

private slots:
    void errorIconStaysClearOfTheTexts_data();
    void errorIconStaysClearOfTheTexts();
    void nameIsCutWithItsDots_data();
    void nameIsCutWithItsDots();
};

// A photo that cannot be loaded leaves its error icon inside the photo and
// off every text of the card, at the widths the counter gives its cards.
void TestCardItem::errorIconStaysClearOfTheTexts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("availability");
    QTest::newRow("narrowest card") << 80 << "Qtd. 5";
    QTest::newRow("1024 wide window") << 102 << "Qtd. 1.250";
    QTest::newRow("1280 wide window") << 128 << "Indisponível";
    QTest::newRow("1920 wide window") << 192 << "Dísponivel";
}

void TestCardItem::errorIconStaysClearOfTheTexts()
{
    QFETCH(int, width);
    QFETCH(QString, availability);
    // The file URL points at a folder that does not exist, so loading fails; QTRY waits for the
    // Failed state in case it is reached later.
    CardItem card(QStringLiteral("Hidratação Capilar Profunda"), availability,
                  QStringLiteral("file:///no/such/folder/photo.png"), 1.0, 85.0, {});
    card.setFixedWidth(width);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    NetworkImage *photo = card.photo();
    QTRY_COMPARE(photo->state(), NetworkImage::State::Failed);

    QImage image(photo->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background and the child widgets, so only what the
    // photo paints itself ends up in the image.
    photo->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const QRect icon = drawnArea(image);
    QVERIFY(!icon.isEmpty());
    QVERIFY(photo->rect().contains(icon));
    QVERIFY(photo->errorIconRect().contains(icon));
    // The photo-local rectangle is shifted by the photo's position so it can be compared with the
    // card's rectangle and the labels' geometry.
    const QRect onCard = icon.translated(photo->pos());
    QVERIFY(card.rect().contains(onCard));
    for (const char *name : {"cardItemName", "cardItemPrice", "cardItemAvailability"}) {
        const QLabel *label = card.findChild<QLabel *>(QLatin1String(name));
        QVERIFY(label);
        QVERIFY2(!label->geometry().intersects(onCard), name);
    }
    // The availability text passed in is shown unchanged, whatever the width.
    QCOMPARE(card.availabilityText(), availability);
}

void TestCardItem::nameIsCutWithItsDots_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shown"); // empty: fewer characters than 15, still with "..."
    QTest::newRow("short name, wide card") << "Corte" << 300 << "Corte...";
    // "Shampoo Hidratante 300ml".left(15) is "Shampoo Hidrata", shown whole with its dots on a 300
    // wide card.
    QTest::newRow("long name, wide card") << "Shampoo Hidratante 300ml" << 300 << "Shampoo Hidrata...";
    QTest::newRow("long name, 1280 wide window") << "Shampoo Hidratante 300ml" << 128 << "";
    QTest::newRow("long name, narrowest card") << "Shampoo Hidratante 300ml" << 80 << "";
    QTest::newRow("wide letters, 1024 wide window") << "MMMMMMMMMMMMMMMMMMMM" << 102 << "";
}

// The card's name is the first 15 characters and "..."; a card too narrow
// for them shows fewer characters, never a name cut off without its dots.
void TestCardItem::nameIsCutWithItsDots()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(QString, shown);
    CardItem card(name, QStringLiteral("Qtd. 5.0"), QString(), 1.0, 29.9, {});
    card.setFixedWidth(width);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    const QLabel *label = card.findChild<QLabel *>(QStringLiteral("cardItemName"));
    QVERIFY(label);
    // nameText is always the 15-character form with dots, whatever the width; shownNameText is
    // what the label actually fits.
    QCOMPARE(card.nameText(), name.left(15) + QStringLiteral("..."));
    QCOMPARE(label->toolTip(), name);
    const QString text = card.shownNameText();
    if (!shown.isEmpty())
        QCOMPARE(text, shown);
    QVERIFY2(text.endsWith(QStringLiteral("...")), qPrintable(text));
    // Removing the three dots must leave a prefix of the name, so cutting never changes any
    // characters.
    QVERIFY(name.startsWith(text.chopped(3)));
    // When a row gives no expected text, the shown text must be cut below nameText. "Corte..."
    // passes as it stands because its row names it.
    QVERIFY(text.size() < card.nameText().size() || !shown.isEmpty());
    // The fit is measured with the label's own font against its contents width, not against the
    // whole card.
    QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(), qPrintable(text));
    QVERIFY(label->geometry().right() < card.width());
}

PDV_TEST_MAIN(TestCardItem)
#include "tst_card_item.moc"
