/*
 * Tests RawPrinter::printLines against a CapturingSpooler that records each spooler call with its
 * handle and arguments, the bytes written, and how many handles are still open. A successful job
 * is one document of one page: open, start document, start page, one write per list member, end
 * page, end document, close, all on the handle that open returned. The failure table makes one
 * chosen call fail, write short, or fail while reporting a whole count. It then checks whether
 * printLines throws a PrintError with a given message, returns false, or returns true, which
 * clean-up calls still run, and that no handle is left open. Each test builds its own spooler,
 * arena and printer, so no state crosses tests.
 */
#include <QtTest>

#include "support/capturing_spooler.h"
#include "support/test_registry.h"
#include "platform/native_arena.h"
#include "services/print_error.h"
#include "services/raw_printer.h"

using Call = CapturingSpooler::Call;

namespace {
// The exact call sequence for a job with one list member, also expected in failure rows where
// every clean-up call still runs.
const QList<Call> kFullJob { Call::OpenPrinter,    Call::StartDocPrinter, Call::StartPagePrinter,
                             Call::WritePrinter,   Call::EndPagePrinter,  Call::EndDocPrinter,
                             Call::ClosePrinter };
// Expected when starting the page fails: no write happens, yet the page, the document and the
// printer are still ended and closed.
const QList<Call> kJobWithoutWrite { Call::OpenPrinter,    Call::StartDocPrinter, Call::StartPagePrinter,
                                     Call::EndPagePrinter, Call::EndDocPrinter,   Call::ClosePrinter };
}

class TestRawPrinter : public QObject
{
    Q_OBJECT

private slots:
    void sendsOneDocumentOfOnePage();
    void writesEachListInOrder_data();
    void writesEachListInOrder();
    void emptyListOpensNothing();
    void failures_data();
    void failures();
    void errorCodeIsTheFailingCallsOwn();
};

// The happy path: the recorded arguments of the open and start-document calls, one shared non-null
// handle, and bytes written unchanged.
void TestRawPrinter::sendsOneDocumentOfOnePage()
{
    // RawPrinter is never handed the spooler; the test relies on it recording the calls made while
    // it is alive, so it must be built before printLines runs.
    CapturingSpooler spooler;
    NativeArena arena;
    RawPrinter printer(QStringLiteral("PRINTER_MORVIL"), arena);
    // The explicit length of 11 keeps the bytes after the embedded zero byte, so the comparison of
    // written bytes proves the data goes through as raw binary, not as text cut at the zero.
    const QByteArray receipt("\x1b@\x1bt\x10" "Caf\xe9\n\x00\xff", 11);

    QVERIFY(printer.printLines({ receipt }));

    QCOMPARE(spooler.calls(), kFullJob);
    const auto records = spooler.records();
    // Record 0 is OpenPrinter and record 1 StartDocPrinter, by the order that kFullJob has just
    // confirmed.
    QCOMPARE(records[0].printerName, QStringLiteral("PRINTER_MORVIL"));
    QVERIFY(!records[0].defaultsGiven);
    QCOMPARE(records[1].level, 1u);
    QCOMPARE(records[1].docName, QStringLiteral("PRINTER_MORVIL"));
    QVERIFY(!records[1].outputFileGiven);
    QCOMPARE(records[1].dataType, QStringLiteral("RAW"));
    // Every call, clean-up included, must use the handle that OpenPrinter gave; the check below
    // rules out that handle being null.
    for (const auto &r : records)
        QCOMPARE(r.handle, records[0].handle);
    QVERIFY(records[0].handle);
    QCOMPARE(spooler.writtenBytes(), receipt);
    // Zero open handles after a successful job means ClosePrinter released the one handle it
    // opened.
    QCOMPARE(spooler.openHandles(), 0);
}

void TestRawPrinter::writesEachListInOrder_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    // A 200000-byte member is still written in a single WritePrinter call, so no chunking is
    // expected.
    QTest::newRow("one long receipt is one write") << QList<QByteArray> { QByteArray(200000, '\x41') };
    QTest::newRow("three lists, three writes")
        << QList<QByteArray> { QByteArray("abc"), QByteArray("\x1b\x61\x01", 3), QByteArray("z") };
    // An empty member is still passed on as a zero-length write, keeping the writes one-to-one
    // with the list.
    QTest::newRow("an empty list member is an empty write") << QList<QByteArray> { QByteArray(), QByteArray("x") };
}

void TestRawPrinter::writesEachListInOrder()
{
    QFETCH(QList<QByteArray>, lines);
    CapturingSpooler spooler;
    NativeArena arena;

    QVERIFY(RawPrinter(QStringLiteral("Q"), arena).printLines(lines));

    QList<QByteArray> writes;
    for (const auto &r : spooler.records())
        if (r.call == Call::WritePrinter)
            writes << r.bytes;
    QCOMPARE(writes, lines);
    // However many members, all of them go on one page.
    QCOMPARE(spooler.calls().count(Call::StartPagePrinter), 1);
    QCOMPARE(spooler.calls().last(), Call::ClosePrinter);
}

void TestRawPrinter::emptyListOpensNothing()
{
    CapturingSpooler spooler;
    NativeArena arena;
    // An empty list returns false before even OpenPrinter is called, so the spooler records
    // nothing at all.
    QVERIFY(!RawPrinter(QStringLiteral("Q"), arena).printLines({}));
    QVERIFY(spooler.records().isEmpty());
}

void TestRawPrinter::failures_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QList<Call>>("calls");

    // Expected when the second of two writes fails: both writes are attempted and the job is still
    // ended and closed.
    const QList<Call> twoWrites { Call::OpenPrinter,  Call::StartDocPrinter, Call::StartPagePrinter,
                                  Call::WritePrinter, Call::WritePrinter,    Call::EndPagePrinter,
                                  Call::EndDocPrinter, Call::ClosePrinter };

    // Columns: spooler mode, failing call, which occurrence of it fails, number of lines, expected
    // return, expected PrintError message ("" means none is thrown) and expected calls. A failed
    // open records only itself, as there is no handle to close.
    QTest::newRow("queue missing") << "fail" << Call::OpenPrinter << 1 << 1 << false
                                   << "OpenPrint error, status: 0, error: 1801" << QList<Call> { Call::OpenPrinter };
    QTest::newRow("document refused, printer closed")
        << "fail" << Call::StartDocPrinter << 1 << 1 << false << "StartDocPrinter error, status: 0, error: 1801"
        << QList<Call> { Call::OpenPrinter, Call::StartDocPrinter, Call::ClosePrinter };
    // A refused page is reported by returning false, not by throwing.
    QTest::newRow("page refused: nothing written, all ended")
        << "fail" << Call::StartPagePrinter << 1 << 1 << false << "" << kJobWithoutWrite;
    QTest::newRow("write of nothing") << "fail" << Call::WritePrinter << 1 << 1 << false
                                      << "WritePrinter error, status: 0, error: 1801" << kFullJob;
    // With two lines and the second write failing, the first write's success does not hide the
    // failure.
    QTest::newRow("failed second write") << "fail" << Call::WritePrinter << 2 << 2 << false
                                         << "WritePrinter error, status: 0, error: 1801" << twoWrites;
    // A write that fails but reports the whole count written returns false without throwing.
    QTest::newRow("failed write with whole count")
        << "whole" << Call::WritePrinter << 1 << 1 << false << "" << kFullJob;
    // With two lines, the failed first write stops the second one, but ending and closing still
    // follow.
    QTest::newRow("failed first write stops the rest")
        << "whole" << Call::WritePrinter << 1 << 2 << false << ""
        << QList<Call> { Call::OpenPrinter,    Call::StartDocPrinter, Call::StartPagePrinter, Call::WritePrinter,
                         Call::EndPagePrinter, Call::EndDocPrinter,   Call::ClosePrinter };
    // writeShort makes the write report fewer bytes than given; the message then carries status 1
    // instead of 0.
    QTest::newRow("short write") << "short" << Call::WritePrinter << 1 << 1 << false
                                 << "WritePrinter error, status: 1, error: 1801" << kFullJob;
    // Failures of EndPagePrinter and, below, ClosePrinter leave the result true; only
    // EndDocPrinter among the closing calls turns into an error.
    QTest::newRow("end of page failing changes nothing")
        << "fail" << Call::EndPagePrinter << 1 << 1 << true << "" << kFullJob;
    // Even when EndDocPrinter throws, ClosePrinter is still called, so the handle count returns to
    // zero.
    QTest::newRow("document refused at its end, printer still closed")
        << "fail" << Call::EndDocPrinter << 1 << 1 << false << "EndDocPrinter error, status: 0, error: 1801"
        << kFullJob;
    QTest::newRow("close failing changes nothing") << "fail" << Call::ClosePrinter << 1 << 1 << true << "" << kFullJob;
}

void TestRawPrinter::failures()
{
    QFETCH(QString, mode);
    QFETCH(Call, call);
    QFETCH(int, occurrence);
    QFETCH(int, lineCount);
    QFETCH(bool, result);
    QFETCH(QString, error);
    QFETCH(QList<Call>, calls);

    CapturingSpooler spooler;
    // "fail" breaks the given occurrence of one call, "whole" and the short-write mode affect only
    // WritePrinter and ignore the call column.
    if (mode == QLatin1String("fail"))
        spooler.failAt(call, 1801, occurrence);
    else if (mode == QLatin1String("whole"))
        spooler.failWriteWithWholeCount(1801);
    else
        spooler.writeShort(3, 1801);
    NativeArena arena;
    QList<QByteArray> lines;
    for (int i = 0; i < lineCount; ++i)
        lines << QByteArray("receipt");

    QString thrown;
    // Starts false, so rows that throw also expect false in the result column, since the
    // assignment never happens.
    bool returned = false;
    try {
        returned = RawPrinter(QStringLiteral("PRINTER_MORVIL"), arena).printLines(lines);
    } catch (const PrintError &e) {
        thrown = e.message();
    }

    // An empty expected message means the row must return instead of throwing.
    QCOMPARE(thrown, error);
    QCOMPARE(returned, result);
    QCOMPARE(spooler.calls(), calls);
    QCOMPARE(spooler.openHandles(), 0);
}

// The clean-up calls after a failure leave codes of their own; the message
// keeps the code of the call that failed.
void TestRawPrinter::errorCodeIsTheFailingCallsOwn()
{
    // The same check for each of the three calls whose failure throws.
    for (Call call : { Call::StartDocPrinter, Call::WritePrinter, Call::EndDocPrinter }) {
        CapturingSpooler spooler;
        // Successful calls leave code 997, so a message built after the clean-up calls would end
        // in 997 instead of the failing call's 5.
        spooler.setSuccessError(997);
        spooler.failAt(call, 5);
        NativeArena arena;
        try {
            RawPrinter(QStringLiteral("Q"), arena).printLines({ QByteArray("x") });
            QFAIL("no error");
        } catch (const PrintError &e) {
            QVERIFY2(e.message().endsWith(QLatin1String(", error: 5")), qPrintable(e.message()));
        }
    }
}

PDV_TEST_GUILESS_MAIN(TestRawPrinter)
#include "tst_raw_printer.moc"
