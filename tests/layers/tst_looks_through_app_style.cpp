#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>

#include "support/test_registry.h"

// Every look goes through AppStyle: no source under src/ outside
// app_style.h/.cpp sets a style sheet or gives a font a size or weight of its own.

namespace {

struct Rule
{
    const char *name;
    QRegularExpression pattern;
};

const QList<Rule> &rules()
{
    static const QList<Rule> table = {
        {"style sheet", QRegularExpression(QStringLiteral(R"(\bsetStyleSheet\s*\(|setProperty\s*\(\s*"styleSheet")"))},
        {"font changed", QRegularExpression(QStringLiteral(
                             R"((\.|->)\s*set(PixelSize|PointSize|PointSizeF|Bold|Weight|Italic|Family|Families)"
                             R"(|Stretch|LetterSpacing|WordSpacing|Capitalization|Underline|StrikeOut)\s*\()"))},
        // A font made from a family or a size written out.
        {"font built",
         QRegularExpression(QStringLiteral(R"(\bQFont\s*(\w+\s*)?[({]\s*("|u"|QString|QLatin1String|\d))"))},
        {"font weight", QRegularExpression(QStringLiteral(
                            R"(\bQFont::(Thin|ExtraLight|Light|Normal|Medium|DemiBold|Bold|ExtraBold|Black)\b)"))},
        {"sheet text", QRegularExpression(QStringLiteral(R"(\bfont-(size|weight|family)\s*:)"))},
    };
    return table;
}

// The rules that a line breaks.
QStringList brokenBy(const QString &line)
{
    QStringList names;
    for (const Rule &rule : rules()) {
        if (rule.pattern.match(line).hasMatch())
            names << QString::fromLatin1(rule.name);
    }
    return names;
}

bool isAppStyle(const QString &path)
{
    return path.endsWith(QStringLiteral("/app/widgets/app_style.h"))
        || path.endsWith(QStringLiteral("/app/widgets/app_style.cpp"));
}

} // namespace

class TestLooksThroughAppStyle : public QObject
{
    Q_OBJECT
private slots:
    void rulesTellHandSetLooks_data();
    void rulesTellHandSetLooks();
    void noSourceSetsALookByHand();
};

void TestLooksThroughAppStyle::rulesTellHandSetLooks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("broken");

    const auto row = [](const char *name, const char *line, QStringList broken) {
        QTest::newRow(name) << QString::fromUtf8(line) << broken;
    };
    row("own sheet", R"(label->setStyleSheet(QStringLiteral("color: red;"));)", {"style sheet"});
    row("sheet as property", R"(w->setProperty("styleSheet", sheet);)", {"style sheet"});
    row("pixel size", "font.setPixelSize(20);", {"font changed"});
    row("point size", "font.setPointSize(12);", {"font changed"});
    row("bold", "bold.setBold(true);", {"font changed"});
    row("named weight", "font.setWeight(QFont::Medium);", {"font changed", "font weight"});
    row("font with a family", R"(QFont big(QStringLiteral("Sans"), 20);)", {"font built"});
    row("temporary font", R"(painter.setFont(QFont("Sans", 11));)", {"font built"});
    row("size in a sheet text", R"(QStringLiteral("QLineEdit { font-size: 30px; }"))", {"sheet text"});
    row("weight in a sheet text", R"("font-weight: 500;")", {"sheet text"});

    row("role", R"(m_field->setProperty("role", QStringLiteral("largeEntry"));)", {});
    row("text of the scale", "AppStyle::setText(label, 20, AppStyle::Weight::Bold);", {});
    row("font from the style", "item->setFont(AppStyle::font(widget->font(), 20));", {});
    row("font copied", "const QFont font = m_field->font();", {});
    row("default font", "return AppStyle::font(QFont(), AppStyle::Weight::Bold);", {});
    row("function of a font", "QFont sized(QFont font, int pixels, bool bold = false)", {});
    row("font as a value", "cellIndex.data(Qt::FontRole).value<QFont>().bold()", {});
}

void TestLooksThroughAppStyle::rulesTellHandSetLooks()
{
    QFETCH(QString, line);
    QTEST(brokenBy(line), "broken");
}

void TestLooksThroughAppStyle::noSourceSetsALookByHand()
{
    const QString root = qEnvironmentVariable("PDV_SOURCE_DIR") + QStringLiteral("/src");
    QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
    QStringList found;
    int files = 0;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isAppStyle(path))
            continue;
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(path));
        ++files;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype number = 0; number < lines.size(); ++number) {
            const QStringList broken = brokenBy(lines.at(number));
            if (!broken.isEmpty()) {
                found << QStringLiteral("%1:%2 (%3): %4")
                             .arg(QDir(root).relativeFilePath(path))
                             .arg(number + 1)
                             .arg(broken.join(QStringLiteral(", ")), lines.at(number).trimmed());
            }
        }
    }
    QVERIFY(files > 100);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

PDV_TEST_GUILESS_MAIN(TestLooksThroughAppStyle)
#include "tst_looks_through_app_style.moc"
