// Time to turn an authorised document of a 500-line sale into receipt bytes
// (reading the XML and laying the receipt out), each figure the median of its
// runs. The reference is the JS encoder @point-of-sale/receipt-printer-encoder
// laying out the same receipt in the same run (bench/receipt-js, installed
// there with npm on the first run); without node the figures are absolute.
// Usage: bench_receipt [lines] [runs]
#include "services/custom_printer.h"
#include "platform/fiscal_document_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Builds the sale document with `lines` numbered items, all alike. The totals follow the line
// count: 500 lines give vProd 9255.00 (18.51 × 500), vDesc 255.00 and vNF 9000.00, so vProd less
// vDesc always equals vNF.
QString saleXml(int lines)
{
    // Collects the item elements that fill %2. With lines at 0 or below it stays empty and the
    // document has no items.
    QString det;
    for (int i = 1; i <= lines; ++i) {
        det += QStringLiteral("<det nItem=\"%1\"><prod><cProd>%1</cProd><cEAN>SEM GTIN</cEAN>"
                              "<xProd>Produto de Beleza Número %1 Edição Especial</xProd><NCM>33059000</NCM>"
                              "<CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.5000</qCom><vUnCom>12.3400000000</vUnCom>"
                              "<vProd>18.51</vProd><vDesc>0.51</vDesc><indTot>1</indTot></prod>"
                              "<imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS></imposto></det>")
                   .arg(i);
    }
    // The same key goes into the Id attribute and into the qrCode query, because both places use
    // the %1 marker.
    const QString key = QStringLiteral("31261222333444000190650010000045211192837467");
    // The two-argument arg fills %1 and %2 in one pass. Each later single-argument arg fills the
    // lowest marker still left, so the three totals land in %3, %4 and %5. Both %5 places, the
    // card payment and vNF, take the same total.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe>"
                          "<infNFe Id=\"NFe%1\" versao=\"4.00\"><ide><mod>65</mod><serie>1</serie><nNF>4521</nNF>"
                          "<dhEmi>2026-12-14T15:30:45-03:00</dhEmi><tpAmb>2</tpAmb></ide>"
                          "<emit><CNPJ>22333444000190</CNPJ><xNome>Estética Bem Estar Ltda</xNome>"
                          "<enderEmit><xLgr>Av. Afonso Pena</xLgr><nro>1500</nro><UF>MG</UF></enderEmit></emit>"
                          "<dest><CPF>12345678909</CPF><xNome>MARIA</xNome></dest>%2"
                          "<total><ICMSTot><vProd>%3</vProd><vDesc>%4</vDesc><vOutro>0.00</vOutro><vNF>%5</vNF></ICMSTot></total>"
                          "<pag><detPag><tPag>01</tPag><vPag>10000.00</vPag></detPag><detPag><tPag>17</tPag>"
                          "<vPag>%5</vPag></detPag><vTroco>10000.00</vTroco></pag></infNFe>"
                          "<infNFeSupl><qrCode>https://nfce.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml?p=%1|2|2|1|3F2A9C</qrCode>"
                          "</infNFeSupl></NFe><protNFe><infProt><nProt>131260000123456</nProt><cStat>100</cStat>"
                          "</infProt></protNFe></nfeProc>")
        .arg(key, det)
        .arg(18.51 * lines, 0, 'f', 2)
        .arg(0.51 * lines, 0, 'f', 2)
        .arg(18.0 * lines, 0, 'f', 2);
}

// Runs a program to its end in dir; its standard output, or nothing when it
// cannot be started or fails.
std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments, const QString &dir, int timeoutMs)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    // The child's standard error is forwarded to this program's stderr, so npm and node messages
    // stay visible. Only standard output is read as the result.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // A program that cannot be found or started gives nothing after waiting up to 10 s.
    if (!process.waitForStarted(10000))
        return std::nullopt;
    // On timeout the child is killed and then waited for, so the call does not return while it
    // still runs. A timeout counts as failure.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    // A crash or a non-zero exit code counts as failure, even when the program wrote output.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The JS encoder's median for the same receipt, in ms; nothing (and one line
// saying why) when node or the package cannot be had.
std::optional<double> jsEncoderMs(int lines, int runs)
{
    const QString dir = QStringLiteral(PDV_BENCH_RECEIPT_JS_DIR);
    QTextStream out(stdout);
    // node is looked for on the PATH first, so npm is never run when node is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) {
        out << "reference skipped: node is not installed; the figures above are absolute\n";
        return std::nullopt;
    }
    // npm installs only when the package's package.json is missing, so later runs reuse
    // node_modules. The flush shows the message before an install that may take up to 300 s.
    if (!QFileInfo::exists(dir + QStringLiteral("/node_modules/@point-of-sale/receipt-printer-encoder/package.json"))) {
        out << "reference: installing the JS encoder with npm in " << dir << "\n";
        out.flush();
        if (!runTool(QStringLiteral("npm"), {QStringLiteral("install"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund")},
                     dir, 300000)) {
            out << "reference skipped: npm could not install @point-of-sale/receipt-printer-encoder\n";
            return std::nullopt;
        }
    }
    // The script gets the same line and run counts. Its trimmed output is read as words split on
    // spaces, for example "median 4.25" gives 4.25; any words after the second are ignored.
    const auto output = runTool(QStringLiteral("node"), {QStringLiteral("receipt.mjs"), QString::number(lines), QString::number(runs)},
                                dir, 600000);
    const QList<QByteArray> words = output ? output->trimmed().split(' ') : QList<QByteArray>();
    bool ok = false;
    // ok stays false when there is no output, fewer than two words, a first word other than
    // median, or a second word that is not a number. All of these lead to the one skip line below.
    const double ms = words.size() >= 2 && words[0] == "median" ? words[1].toDouble(&ok) : 0.0;
    if (!ok) {
        out << "reference skipped: the JS encoder's run gave no median\n";
        return std::nullopt;
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Missing arguments default to 500 lines and 200 runs. A non-numeric argument becomes 0
    // through toInt.
    const int lines = args.size() > 1 ? args[1].toInt() : 500;
    const int runs = args.size() > 2 ? args[2].toInt() : 200;
    // The XML is built once, outside the loop, so only reading and layout are timed.
    const QString xml = saleXml(lines);
    // One fixed print time means every run lays out the same receipt.
    const QDateTime printedAt = QDateTime::currentDateTime();
    const CustomPrinter printer;

    std::vector<double> readMs, layoutMs, totalMs;
    qsizetype size = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The timer is read once after parsing and once after layout. The read figure is parsing
        // alone, and total less read is layout alone.
        const FiscalDocument doc = FiscalDocumentReader::read(xml);
        const qint64 read = timer.nsecsElapsed();
        const QByteArray bytes = printer.receiptBytes(doc, printedAt);
        const qint64 total = timer.nsecsElapsed();
        // Only the last run's byte count is kept for the report.
        size = bytes.size();
        readMs.push_back(read / 1e6);
        layoutMs.push_back((total - read) / 1e6);
        totalMs.push_back(total / 1e6);
    }
    // Sorts a copy and takes the element at size / 2. For an even count this is the upper middle:
    // with 200 runs, index 100 of the sorted figures.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    QTextStream(stdout) << QStringLiteral("receipt of %1 lines (%2 XML chars, %3 bytes), %4 runs: median %5 ms "
                                          "(reading %6 ms, layout %7 ms), worst %8 ms\n")
                               .arg(lines).arg(xml.size()).arg(size).arg(runs)
                               .arg(median(totalMs), 0, 'f', 3)
                               .arg(median(readMs), 0, 'f', 3)
                               .arg(median(layoutMs), 0, 'f', 3)
                               .arg(*std::max_element(totalMs.begin(), totalMs.end()), 0, 'f', 3);
    // The JS reference runs only after this program's own timings are done, so an npm install or
    // node run never overlaps them.
    if (const auto js = jsEncoderMs(lines, runs)) {
        // Both ratios divide the JS median by this program's medians. For example, JS 6.0 ms
        // against a total of 2.0 ms gives 3.0x, and against a layout of 1.5 ms gives 4.0x.
        QTextStream(stdout) << QStringLiteral("JS encoder, same receipt: median %1 ms (layout only); it takes %2x this "
                                              "receipt's whole time, %3x its layout\n")
                                   .arg(*js, 0, 'f', 3)
                                   .arg(*js / median(totalMs), 0, 'f', 1)
                                   .arg(*js / median(layoutMs), 0, 'f', 1);
    }
    return 0;
}
