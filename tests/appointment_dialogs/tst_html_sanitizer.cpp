/*
 * Checks the HTML sanitiser and the widgets that show its output. HtmlSanitizer::sanitize is
 * compared string for string with the expected markup. SafeTextBrowser is shown with unfiltered
 * markup and asked how many resources it refused. HistoryModal is built from appointment records,
 * and its per-row widgets are found by object name. Each *_data slot feeds rows to the slot of the
 * same name, which reads its columns with QFETCH. The length and depth expectations are built from
 * HtmlSanitizer::kMaxLength and kMaxDepth, so they follow those limits if the limits change.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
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
    void longChangesAreCut_data();
    void longChangesAreCut();
    void longWordsWrapAnywhere_data();
    void longWordsWrapAnywhere();
};

// Each row pairs input markup with the exact output expected. Allowed tags come back in one
// spelling (strong as b, em as i, br/ as br). Every other tag is dropped together with all its
// attributes, and text is escaped.
void TestHtmlSanitizer::keepsOnlyHarmlessMarkup_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("kept");
    QTest::newRow("paragraph and bold") << "<p>Olá <b>mundo</b></p>" << "<p>Olá <b>mundo</b></p>";
    QTest::newRow("strong, em, lists, br") << "<strong>b</strong><em>i</em><ol><li>1</li></ol><ul><li>2</li></ul><br/>"
                                           << "<b>b</b><i>i</i><ol><li>1</li></ol><ul><li>2</li></ul><br>";
    // The script's body is removed along with its tags. The unclosed-script row below shows that
    // everything after an opening script tag is dropped when no closing tag follows.
    QTest::newRow("script with its content") << "<script>alert(1)</script><p>x</p>" << "<p>x</p>";
    QTest::newRow("script in capitals") << "<SCRIPT type=x>alert(1)</SCRIPT >y" << "y";
    // The run from "<scr" to the first ">" is dropped as a single unknown tag. That leaves
    // "ipt>alert(1)" as text, with its ">" escaped. The closing script tag is a stray and is
    // dropped too, so removing a tag never joins the pieces around it into a new tag.
    QTest::newRow("script split by a tag") << "<scr<script>ipt>alert(1)</script>" << "ipt&gt;alert(1)";
    QTest::newRow("unclosed script") << "a<script>alert(1)" << "a";
    QTest::newRow("style") << "<style>p{background:url(http://x/y)}</style>ok" << "ok";
    QTest::newRow("event and style attributes") << "<p onclick=\"evil()\" style=\"color:red\" class=c>a</p>"
                                                << "<p>a</p>";
    // The ">" inside the quoted title must not end the tag. If it did, "b' onmouseover=x>t" would
    // leak out as text or as a fresh attribute.
    QTest::newRow("quoted greater-than in attribute") << "<p title='a>b' onmouseover=x>t</p>" << "<p>t</p>";
    QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">link</a>" << "link";
    QTest::newRow("remote and file images") << "<img src=\"http://evil.example/x.png\"><img src='file:///etc/passwd'>"
                                            << "";
    QTest::newRow("iframe and svg") << "<iframe src=//x>in</iframe><svg onload=x><text>t</text></svg>z" << "z";
    QTest::newRow("comment") << "<!-- <script>x</script> -->z" << "z";
    // Text goes out fully escaped, double quotes included, so the output can be placed in any HTML
    // context.
    QTest::newRow("text escaped") << "a < b & c > \"d\"" << "a &lt; b &amp; c &gt; &quot;d&quot;";
    // Entities in the input are read as the characters they name and then escaped again. Numeric
    // forms such as &#60; come out as &lt;, never as a live tag.
    QTest::newRow("entities stay text") << "&lt;script&gt;&amp;&#60;b&#x3e;" << "&lt;script&gt;&amp;&lt;b&gt;";
    // An entity the sanitiser does not know is plain text, so its ampersand is escaped like a bare
    // "&".
    QTest::newRow("unknown entity") << "&bogus; &" << "&amp;bogus; &amp;";
    QTest::newRow("unclosed tags closed") << "<p><b>x" << "<p><b>x</b></p>";
    QTest::newRow("stray closing tags") << "<b>x</i></b></p>" << "<b>x</b>";
    // Closing b while i is still open closes i first. The later "</i>" has nothing open to close
    // and is dropped, which leaves "y" outside both tags.
    QTest::newRow("misnested") << "<b><i>x</b>y</i>" << "<b><i>x</i></b>y";
    // Of 5000 nested opening tags, only kMaxDepth are kept; the rest are dropped and the text
    // stays inside the deepest kept one. Every kept tag is then closed at the end.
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

// "asks" says whether the browser is expected to have counted at least one refused resource
// request for the row's markup.
void TestHtmlSanitizer::browserLoadsNothing_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("asks");
    QTest::newRow("remote image") << "<img src=\"http://127.0.0.1:9/x.png\">" << true;
    QTest::newRow("file image") << "<img src=\"file:///etc/hostname\">" << true;
    QTest::newRow("relative image") << "<img src=\"x.png\">" << true;
    // The linked style sheet is expected not to reach the browser's resource request at all, so no
    // refusal is counted for it.
    QTest::newRow("style sheet") << "<link rel=stylesheet href=\"file:///etc/hostname\"><p>x</p>" << false;
}

// Even markup that never went through the sanitiser gets nothing loaded.
void TestHtmlSanitizer::browserLoadsNothing()
{
    QFETCH(QString, html);
    QFETCH(bool, asks);
    SafeTextBrowser browser;
    browser.resize(300, 200);
    // The markup is set directly on the browser, without sanitising, so that only the browser's
    // own refusal keeps resources out.
    browser.setHtml(html);
    browser.show();
    // The browser has to be shown and exposed before layout runs and image resources get
    // requested.
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QVERIFY(!browser.openLinks());
    QVERIFY(!browser.openExternalLinks());
    QCOMPARE(browser.refusedResources() > 0, asks);
    // Every address is checked on every row. The document must hold no bytes for any of them,
    // whether or not the row's markup named it.
    for (const char *address : {"http://127.0.0.1:9/x.png", "file:///etc/hostname", "x.png"}) {
        const QVariant image = browser.document()->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(address)));
        QVERIFY2(image.toByteArray().isEmpty(), address);
    }
}

// Builds a two-row history dialog and checks the widgets each row gets: a divider, the change
// rendered as rich text, the user label and the date label.
void TestHtmlSanitizer::historyRowsShowFormattedChanges()
{
    AppoitmentModel first;
    // The image is removed before the markup reaches the row's browser, which is why the refusal
    // count checked below is zero.
    first.changesText = QStringLiteral("<p>Status <b>CONFIRMED</b></p><img src=\"http://x/y.png\">");
    first.userName = QStringLiteral("Ana");
    first.createdAt = QDateTime(QDate(2024, 5, 10), QTime(13, 5));
    AppoitmentModel second; // nothing but its creation time
    second.createdAt = QDateTime(QDate(2024, 5, 11), QTime(8, 0));
    HistoryModal dialog({first, second});
    QCOMPARE(dialog.title(), QStringLiteral("Informações do Histórico"));
    // Each row i has a divider named "historyDivider<i>", 2 pixels high, with a "role" property of
    // "divider". No third row exists.
    for (int row = 0; row < 2; ++row) {
        auto *divider = dialog.findChild<QWidget *>(QStringLiteral("historyDivider%1").arg(row));
        QVERIFY(divider);
        QCOMPARE(divider->height(), 2);
        QCOMPARE(divider->property("role").toString(), QStringLiteral("divider"));
    }
    QVERIFY(!dialog.findChild<QWidget *>(QStringLiteral("historyRow2")));

    auto *change = dialog.findChild<SafeTextBrowser *>(QStringLiteral("historyChange0"));
    // The plain text drops the tags, but the bold tag survives as the font weight of the bold
    // word.
    QCOMPARE(change->toPlainText(), QStringLiteral("Status CONFIRMED"));
    QTextCursor bold = change->document()->find(QStringLiteral("CONFIRMED"));
    QCOMPARE(bold.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(change->refusedResources(), 0);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("historyUser0"))->text(), QStringLiteral("Ana"));
    // Dates are shown as day/month/year followed by hours:minutes.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("historyDate0"))->text(), QStringLiteral("10/05/2024 13:05"));
    // A record with no change text and no user shows both as empty, not as placeholders.
    QCOMPARE(dialog.findChild<SafeTextBrowser *>(QStringLiteral("historyChange1"))->toPlainText(), QString());
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("historyUser1"))->text(), QString());

    // With no records, the dialog has no rows but still has its close button.
    HistoryModal empty({});
    QVERIFY(!empty.findChild<QWidget *>(QStringLiteral("historyRow0")));
    QVERIFY(empty.findChild<QPushButton *>(QStringLiteral("historyModalCloseButton")));
}

void TestHtmlSanitizer::longChangesAreCut_data()
{
    // The cut counts emitted characters, opening tags and escapes included. Closing tags for
    // still-open elements are added after the ellipsis. For a limit of 100, "<p><b>" plus 100
    // letters keeps "<p><b>", then 94 letters, then "…</b></p>".
    constexpr qsizetype kMax = HtmlSanitizer::kMaxLength;
    const QString ellipsis(QChar(0x2026));
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("kept");
    const QString fits = QString(kMax, u'a');
    QTest::newRow("exactly the length kept") << fits << fits;
    // An input far beyond the limit is cut at exactly kMax characters, with U+2026 appended once.
    QTest::newRow("one unbroken 100 KB word") << QString(100 * 1024, u'a') << fits + ellipsis;
    QTest::newRow("5 MB word") << QString(5 * 1024 * 1024, u'a') << fits + ellipsis;
    QTest::newRow("cut inside bold, bold closed") << QStringLiteral("<p><b>") + QString(kMax, u'a') + QStringLiteral("</b></p>")
                                                  << QStringLiteral("<p><b>") + QString(kMax - 6, u'a') + ellipsis
            + QStringLiteral("</b></p>");
    // "&amp;" is five characters: never cut in the middle of one.
    QTest::newRow("escaped text not split") << QString(kMax, u'&')
                                            << QStringLiteral("&amp;").repeated(kMax / 5) + ellipsis;
    // Each repetition is one character stored as two UTF-16 halves. With a limit of 10, "b" plus
    // four pairs fills 9 units, and a fifth pair would need 11. The cut therefore stops before the
    // pair rather than splitting it.
    QTest::newRow("a character of two halves not split")
        << QStringLiteral("b") + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(kMax)
        << QStringLiteral("b") + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(kMax / 2 - 1) + ellipsis;
    // Each line break counts as its four characters "<br>", so only kMax / 4 of them fit before
    // the ellipsis.
    QTest::newRow("line breaks count") << QStringLiteral("<br>").repeated(kMax) << QStringLiteral("<br>").repeated(kMax / 4) + ellipsis;
}

void TestHtmlSanitizer::longChangesAreCut()
{
    QFETCH(QString, html);
    QFETCH(QString, kept);
    QCOMPARE(HtmlSanitizer::sanitize(html), kept);
}

void TestHtmlSanitizer::longWordsWrapAnywhere_data()
{
    // "wordsWhole" asks for lines that break only between words. "cut" says whether the shown text
    // must end with the ellipsis.
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("wordsWhole");
    QTest::addColumn<bool>("cut");
    const QString sentence = QStringLiteral("Status alterado de AGENDADO para CONFIRMADO por Ana. ");
    QTest::newRow("sentences") << QStringLiteral("<p>") + sentence.repeated(40) + QStringLiteral("</p>") << true << false;
    // The row expects whole words. At the dialog's width, a 60-letter word still fits on one line
    // and so must not be broken.
    QTest::newRow("sentences with a word of 60 letters") << sentence.repeated(20) + QString(60, u'x') + u' '
            + sentence.repeated(20) << true << false;
    // 2000 letters cannot fit on one line. They must wrap inside the word, and the between-words
    // check is skipped.
    QTest::newRow("long word") << QString(2000, u'w') << false << false;
    QTest::newRow("long bold word") << QStringLiteral("<p>Status <b>") + QString(2000, u'm') + QStringLiteral("</b></p>")
                                    << false << false;
    QTest::newRow("one unbroken 100 KB word") << QString(100 * 1024, u'a') << false << true;
    QTest::newRow("5 MB word") << QString(5 * 1024 * 1024, u'a') << false << true;
}

// A history entry is laid out in lines as wide as the dialog: between words,
// and anywhere in a word longer than a line. An entry beyond the length kept
// ends with "…".
void TestHtmlSanitizer::longWordsWrapAnywhere()
{
    QFETCH(QString, html);
    QFETCH(bool, wordsWhole);
    QFETCH(bool, cut);
    AppoitmentModel entry;
    entry.changesText = html;
    entry.userName = QStringLiteral("Ana");
    entry.createdAt = QDateTime(QDate(2024, 5, 10), QTime(13, 5));
    HistoryModal dialog({entry});
    // The fixed size gives the change browser a definite viewport width to wrap against.
    dialog.resize(700, 500);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *change = dialog.findChild<SafeTextBrowser *>(QStringLiteral("historyChange0"));
    QVERIFY(change);
    const int width = change->viewport()->width();
    QVERIFY(width > 0);
    // If the document's ideal width fits inside the viewport, no line runs past the visible area,
    // so nothing needs horizontal scrolling.
    QVERIFY2(change->document()->idealWidth() <= width,
             qPrintable(QStringLiteral("%1 wide in %2").arg(change->document()->idealWidth()).arg(width)));
    // Every row wraps into more than ten lines at this width, and the browser's own height must
    // grow to show them.
    QVERIFY(change->height() > 10 * change->fontMetrics().lineSpacing());
    if (wordsWhole) {
        // Every line but a paragraph's last ends with a space.
        for (QTextBlock block = change->document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            for (int i = 0; i + 1 < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                // This is the last character that line lays out. It must be a space for the line
                // to have ended between words.
                const QChar last = block.text().at(line.textStart() + line.textLength() - 1);
                QVERIFY2(last.isSpace(), qPrintable(block.text().mid(line.textStart(), line.textLength())));
            }
        }
    }
    const QString shown = change->toPlainText();
    QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
    // Plain text drops the tags, so the text shown is at most the kept length plus the one
    // ellipsis character.
    QVERIFY(shown.size() <= HtmlSanitizer::kMaxLength + 1);
}

PDV_TEST_MAIN(TestHtmlSanitizer)
#include "tst_html_sanitizer.moc"
