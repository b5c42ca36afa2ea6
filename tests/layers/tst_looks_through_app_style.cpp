/*
 * Scans the application's sources for looks set by hand, after first checking the rules
 * themselves. Regular-expression rules sit in two tables, and brokenBy and misspeltIn report the
 * rule names that a line matches. The rule tests try sample lines that must and must not match, so
 * a changed pattern is caught before any scan. linesBreaking walks every .h and .cpp under src of
 * PDV_SOURCE_DIR, skipping the AppStyle files. It collects each offending line with its relative
 * path, line number and rule names, so one failure lists them all.
 */
#include <QtTest>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <functional>

#include "support/test_registry.h"

// Every look goes through AppStyle: no source under src/ outside
// app_style.h/.cpp sets a style sheet or gives a font a size or weight of its own,
// or puts a widget on a role other than through AppStyle::setRole; no screen
// writes a colour out instead of naming it (AppTheme, AppStyle).

namespace {

// The name is what the data rows compare and the failure message shows, so renaming a rule means
// changing the expected lists.
struct Rule
{
    const char *name;
    QRegularExpression pattern;
};

const QList<Rule> &rules()
{
    // Built once, on first call. A line can break several rules: setWeight(QFont::Medium) matches
    // both "font changed" and "font weight".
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

// What the screens must name rather than spell: a role set by hand, and a colour
// written out as numbers or as a "#rrggbb" text (Qt's named colours are names).
const QList<Rule> &spellingRules()
{
    // The role rule catches setProperty with "role" and setLook with "role" as its second
    // argument, which leaves AppStyle::setRole as the only way. The colour rule matches QColor
    // built from a number, a 0x literal or a "#" text, and fromRgb or fromRgba given a literal.
    // QColor(Qt::black), QColor() and fromRgba of a computed value do not match.
    static const QList<Rule> table = {
        {"role by hand", QRegularExpression(QStringLiteral(R"(setProperty\s*\(\s*"role"|\bsetLook\s*\([^,]*,\s*"role")"))},
        // \x22\x23 is a quote and a hash: "#rrggbb".
        {"colour written out",
         QRegularExpression(QStringLiteral(R"(\bQColor\s*(\w+\s*)?[({]\s*(0x|\d|u?\x22\x23|QStringLiteral\s*\(\s*\x22\x23))"
                                           R"(|\bQColor::fromRgba?(64)?\s*\(\s*(0x|\d))"))},
    };
    return table;
}

// Names come back in table order, and the expected lists in the data rows must follow that order.
QStringList brokenBy(const QList<Rule> &table, const QString &line)
{
    QStringList names;
    for (const Rule &rule : table) {
        // match searches anywhere in the line, so text inside a comment or a string counts too.
        if (rule.pattern.match(line).hasMatch())
            names << QString::fromLatin1(rule.name);
    }
    return names;
}

// The rules that a line breaks.
QStringList brokenBy(const QString &line)
{
    return brokenBy(rules(), line);
}

// The rules that a line of the source at path breaks: colours only count in the screens.
QStringList misspeltIn(const QString &path, const QString &line)
{
    QStringList names = brokenBy(spellingRules(), line);
    // A file counts as a screen when "/app/views/" appears anywhere in its path. The role rule
    // applies to every file.
    if (!path.contains(QStringLiteral("/app/views/")))
        names.removeAll(QStringLiteral("colour written out"));
    return names;
}

bool isAppStyle(const QString &path)
{
    // Matched by suffix, so the check holds whatever absolute root the sources sit under.
    return path.endsWith(QStringLiteral("/app/widgets/app_style.h"))
        || path.endsWith(QStringLiteral("/app/widgets/app_style.cpp"));
}

// The lines of every source under src/ outside app_style.h/.cpp that break a
// rule of brokenIn, each with its place; files counts the sources read.
QStringList linesBreaking(const std::function<QStringList(const QString &, const QString &)> &brokenIn, int *files)
{
    // If PDV_SOURCE_DIR is unset this is just "/src". Both scanning tests check that the directory
    // exists before calling.
    const QString root = qEnvironmentVariable("PDV_SOURCE_DIR") + QStringLiteral("/src");
    QStringList found;
    *files = 0;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isAppStyle(path))
            continue;
        QFile file(path);
        // An unreadable file is reported as a finding rather than passed over, so the test fails.
        // It is not counted in files.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found << path + QStringLiteral(": not readable");
            continue;
        }
        ++*files;
        // Text mode turns CRLF into LF on reading, so splitting on '\n' leaves no stray '\r'. The
        // reported line number is the index plus one.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype number = 0; number < lines.size(); ++number) {
            const QStringList broken = brokenIn(path, lines.at(number));
            if (!broken.isEmpty()) {
                // Each finding reads like "app/views/x.cpp:12 (style sheet): " followed by the
                // trimmed line.
                found << QStringLiteral("%1:%2 (%3): %4")
                             .arg(QDir(root).relativeFilePath(path))
                             .arg(number + 1)
                             .arg(broken.join(QStringLiteral(", ")), lines.at(number).trimmed());
            }
        }
    }
    return found;
}

} // namespace

class TestLooksThroughAppStyle : public QObject
{
    Q_OBJECT
private slots:
    void rulesTellHandSetLooks_data();
    void rulesTellHandSetLooks();
    void noSourceSetsALookByHand();
    void rulesTellRolesAndColoursSpeltOut_data();
    void rulesTellRolesAndColoursSpeltOut();
    void noSourceSpellsOutARoleOrAColour();
};

// Lines that break a rule come first, then lines that use AppStyle or only read or pass a font and
// must match nothing. For example, "QFont sized(QFont font" escapes "font built" because what
// follows the parenthesis is neither a quote, a string type nor a digit.
void TestLooksThroughAppStyle::rulesTellHandSetLooks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("broken");

    // An empty broken list marks a line that must pass.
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
    // QTEST compares against the "broken" column of the current row, so name order matters as well
    // as content.
    QTEST(brokenBy(line), "broken");
}

void TestLooksThroughAppStyle::noSourceSetsALookByHand()
{
    const QString root = qEnvironmentVariable("PDV_SOURCE_DIR") + QStringLiteral("/src");
    QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
    int files = 0;
    // The lambda ignores the path, so these rules apply to every file alike.
    const QStringList found = linesBreaking([](const QString &, const QString &line) { return brokenBy(line); }, &files);
    // Requiring more than 100 files stops a wrong or empty root from passing by finding nothing.
    QVERIFY(files > 100);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

void TestLooksThroughAppStyle::rulesTellRolesAndColoursSpeltOut_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("broken");

    const auto row = [](const char *name, const char *path, const char *line, QStringList broken) {
        QTest::newRow(name) << QString::fromUtf8(path) << QString::fromUtf8(line) << broken;
    };
    // One path under app/views and one outside, since only screens are checked for written-out
    // colours.
    const char *screen = "/src/src/app/views/sales/sale_table.cpp";
    const char *widget = "/src/src/app/widgets/fit.cpp";
    row("role as a property", widget, R"(m_field->setProperty("role", QStringLiteral("largeEntry"));)",
        {"role by hand"});
    row("role of the widget itself", screen, R"(setProperty("role", "card");)", {"role by hand"});
    row("role as a look", screen, R"(AppStyle::setLook(button, "role", role);)", {"role by hand"});
    row("role through the style", widget, R"(AppStyle::setRole(m_field, QStringLiteral("largeEntry"));)", {});
    row("another look", screen, R"(AppStyle::setLook(button, "look", QStringLiteral("fadedGrey"));)", {});
    row("numbers", screen, "Icons::icon(Icons::Glyph::List, QColor(0x00, 0x37, 0x4b))", {"colour written out"});
    row("decimal numbers", screen, "QColor(33, 33, 33)", {"colour written out"});
    row("named constant", screen, "const QColor kAdjustBlue(0x00, 0x37, 0x4b);", {"colour written out"});
    row("braces", screen, "const QColor grey{0x9e, 0x9e, 0x9e};", {"colour written out"});
    row("rgba", screen, "QColor::fromRgba(0xff00374b)", {"colour written out"});
    row("rgb", screen, "QColor::fromRgb(0x21, 0x21, 0x21)", {"colour written out"});
    row("hex text", screen, R"(QColor(QStringLiteral("#00374b")))", {"colour written out"});
    // The same spelling as the rgba row, but outside the views. misspeltIn removes the colour rule
    // there, so nothing is left.
    row("in a widget", widget, "QColor::fromRgba(0xff4caf50)", {});
    row("role of the theme", screen, "Icons::icon(Icons::Glyph::List, AppTheme::primary())", {});
    row("Qt's name", screen, "QColor(Qt::black)", {});
    row("no colour", screen, "QColor()", {});
    // The argument is computed rather than a 0x or digit literal, so the fromRgba branch of the
    // pattern does not match.
    row("the company's colour", screen, "return QColor::fromRgba(hex.toUInt(nullptr, 16));", {});
    row("a colour passed on", screen, "void colour(QLabel *label, const QColor &color)", {});
}

void TestLooksThroughAppStyle::rulesTellRolesAndColoursSpeltOut()
{
    QFETCH(QString, path);
    QFETCH(QString, line);
    QTEST(misspeltIn(path, line), "broken");
}

void TestLooksThroughAppStyle::noSourceSpellsOutARoleOrAColour()
{
    const QString root = qEnvironmentVariable("PDV_SOURCE_DIR") + QStringLiteral("/src");
    QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
    int files = 0;
    // misspeltIn already takes a path and a line, so it is passed to linesBreaking as it is.
    const QStringList found = linesBreaking(misspeltIn, &files);
    QVERIFY(files > 100);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

PDV_TEST_GUILESS_MAIN(TestLooksThroughAppStyle)
#include "tst_looks_through_app_style.moc"
