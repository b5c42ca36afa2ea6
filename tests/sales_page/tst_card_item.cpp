#include <QImage>
#include <QLabel>
#include <QTest>

#include "app/views/sales/card_item.h"
#include "app/widgets/network_image.h"

namespace {

// The smallest rectangle holding every pixel drawn into image.
QRect drawnArea(const QImage &image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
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
    CardItem card(QStringLiteral("Hidratação Capilar Profunda"), availability,
                  QStringLiteral("file:///no/such/folder/photo.png"), 1.0, 85.0, {});
    card.setFixedWidth(width);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    NetworkImage *photo = card.photo();
    QTRY_COMPARE(photo->state(), NetworkImage::State::Failed);

    QImage image(photo->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    photo->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const QRect icon = drawnArea(image);
    QVERIFY(!icon.isEmpty());
    QVERIFY(photo->rect().contains(icon));
    QVERIFY(photo->errorIconRect().contains(icon));
    const QRect onCard = icon.translated(photo->pos());
    QVERIFY(card.rect().contains(onCard));
    for (const char *name : {"cardItemName", "cardItemPrice", "cardItemAvailability"}) {
        const QLabel *label = card.findChild<QLabel *>(QLatin1String(name));
        QVERIFY(label);
        QVERIFY2(!label->geometry().intersects(onCard), name);
    }
    QCOMPARE(card.availabilityText(), availability);
}

QTEST_MAIN(TestCardItem)
#include "tst_card_item.moc"
