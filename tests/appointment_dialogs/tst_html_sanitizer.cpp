#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "app/models/appointments.h"
#include "app/views/appointments/history_modal.h"
#include "app/widgets/html_sanitizer.h"
#include "app/widgets/safe_text_browser.h"
#include "support/test_registry.h"

class TestHtmlSanitizer : public QObject
{
    Q_OBJECT

private slots:
    void keepsOnlyHarmlessMarkup_data();
    void keepsOnlyHarmlessMarkup();
    void browserLoadsNothing_data();
    void browserLoadsNothing();
    void historyRowsShowFormattedChanges();
};

void TestHtmlSanitizer::keepsOnlyHarmlessMarkup_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("kept");
    QTest::newRow("paragraph and bold") << "<p>Olá <b>mundo</b></p>" << "<p>Olá <b>mundo</b></p>";
    QTest::newRow("strong, em, lists, br") << "<strong>b</strong><em>i</em><ol><li>1</li></ol><ul><li>2</li></ul><br/>"
                                           << "<b>b</b><i>i</i><ol><li>1</li></ol><ul><li>2</li></ul><br>";
    QTest::newRow("script with its content") << "<script>alert(1)</script><p>x</p>" << "<p>x</p>";
    QTest::newRow("script in capitals") << "<SCRIPT type=x>alert(1)</SCRIPT >y" << "y";
    QTest::newRow("script split by a tag") << "<scr<script>ipt>alert(1)</script>" << "ipt&gt;alert(1)";
    QTest::newRow("unclosed script") << "a<script>alert(1)" << "a";
    QTest::newRow("style") << "<style>p{background:url(http://x/y)}</style>ok" << "ok";
    QTest::newRow("event and style attributes") << "<p onclick=\"evil()\" style=\"color:red\" class=c>a</p>"
                                                << "<p>a</p>";
    QTest::newRow("quoted greater-than in attribute") << "<p title='a>b' onmouseover=x>t</p>" << "<p>t</p>";
    QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">link</a>" << "link";
    QTest::newRow("remote and file images") << "<img src=\"http://evil.example/x.png\"><img src='file:///etc/passwd'>"
                                            << "";
    QTest::newRow("iframe and svg") << "<iframe src=//x>in</iframe><svg onload=x><text>t</text></svg>z" << "z";
    QTest::newRow("comment") << "<!-- <script>x</script> -->z" << "z";
    QTest::newRow("text escaped") << "a < b & c > \"d\"" << "a &lt; b &amp; c &gt; &quot;d&quot;";
    QTest::newRow("entities stay text") << "&lt;script&gt;&amp;&#60;b&#x3e;" << "&lt;script&gt;&amp;&lt;b&gt;";
    QTest::newRow("unknown entity") << "&bogus; &" << "&amp;bogus; &amp;";
    QTest::newRow("unclosed tags closed") << "<p><b>x" << "<p><b>x</b></p>";
    QTest::newRow("stray closing tags") << "<b>x</i></b></p>" << "<b>x</b>";
    QTest::newRow("misnested") << "<b><i>x</b>y</i>" << "<b><i>x</i></b>y";
    QTest::newRow("deep nesting capped") << QString("<b>").repeated(5000) + "x"
                                         << QString("<b>").repeated(HtmlSanitizer::kMaxDepth) + "x"
            + QString("</b>").repeated(HtmlSanitizer::kMaxDepth);
}

void TestHtmlSanitizer::keepsOnlyHarmlessMarkup()
{
    QFETCH(QString, html);
    QFETCH(QString, kept);
    QCOMPARE(HtmlSanitizer::sanitize(html), kept);
}

void TestHtmlSanitizer::browserLoadsNothing_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("asks");
    QTest::newRow("remote image") << "<img src=\"http://127.0.0.1:9/x.png\">" << true;
    QTest::newRow("file image") << "<img src=\"file:///etc/hostname\">" << true;
    QTest::newRow("relative image") << "<img src=\"x.png\">" << true;
    QTest::newRow("style sheet") << "<link rel=stylesheet href=\"file:///etc/hostname\"><p>x</p>" << false;
}

// Even markup that never went through the sanitiser gets nothing loaded.
void TestHtmlSanitizer::browserLoadsNothing()
{
    QFETCH(QString, html);
    QFETCH(bool, asks);
    SafeTextBrowser browser;
    browser.resize(300, 200);
    browser.setHtml(html);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QVERIFY(!browser.openLinks());
    QVERIFY(!browser.openExternalLinks());
    QCOMPARE(browser.refusedResources() > 0, asks);
    for (const char *address : {"http://127.0.0.1:9/x.png", "file:///etc/hostname", "x.png"}) {
        const QVariant image = browser.document()->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(address)));
        QVERIFY2(image.toByteArray().isEmpty(), address);
    }
}

void TestHtmlSanitizer::historyRowsShowFormattedChanges()
{
    AppoitmentModel first;
    first.changesText = QStringLiteral("<p>Status <b>CONFIRMED</b></p><img src=\"http://x/y.png\">");
    first.userName = QStringLiteral("Ana");
    first.createdAt = QDateTime(QDate(2024, 5, 10), QTime(13, 5));
    AppoitmentModel second; // nothing but its creation time
    second.createdAt = QDateTime(QDate(2024, 5, 11), QTime(8, 0));
    HistoryModal dialog({first, second});
    QCOMPARE(dialog.title(), QStringLiteral("Informações do Histórico"));
    for (int row = 0; row < 2; ++row) {
        auto *divider = dialog.findChild<QWidget *>(QStringLiteral("historyDivider%1").arg(row));
        QVERIFY(divider);
        QCOMPARE(divider->height(), 2);
        QCOMPARE(divider->property("role").toString(), QStringLiteral("divider"));
    }
    QVERIFY(!dialog.findChild<QWidget *>(QStringLiteral("historyRow2")));

    auto *change = dialog.findChild<SafeTextBrowser *>(QStringLiteral("historyChange0"));
    QCOMPARE(change->toPlainText(), QStringLiteral("Status CONFIRMED"));
    QTextCursor bold = change->document()->find(QStringLiteral("CONFIRMED"));
    QCOMPARE(bold.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(change->refusedResources(), 0);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("historyUser0"))->text(), QStringLiteral("Ana"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("historyDate0"))->text(), QStringLiteral("10/05/2024 13:05"));
    QCOMPARE(dialog.findChild<SafeTextBrowser *>(QStringLiteral("historyChange1"))->toPlainText(), QString());
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("historyUser1"))->text(), QString());

    HistoryModal empty({});
    QVERIFY(!empty.findChild<QWidget *>(QStringLiteral("historyRow0")));
    QVERIFY(empty.findChild<QPushButton *>(QStringLiteral("historyModalCloseButton")));
}

PDV_TEST_MAIN(TestHtmlSanitizer)
#include "tst_html_sanitizer.moc"
