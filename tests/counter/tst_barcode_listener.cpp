/*
 * Checks which codes a BarcodeListener on a window emits through its scanned signal, given key
 * releases and a fake clock. The timing rows are replayed by one test: each step moves the clock
 * forward, then releases its key into a focused field. The other tests check that a password
 * field, a refusing accept predicate and a second window all keep keys from being heard. Each test
 * builds and shows the window before it creates the listener, installs the clock, and creates the
 * signal spy before it sends any key.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "app/widgets/barcode_listener.h"
#include "support/test_registry.h"

// Keys are released into the focused field with a fake clock; each step is
// a character (or "\n" for Enter) and the milliseconds since the last key.
struct Step
{
    QChar key;
    qint64 afterMs;
};
Q_DECLARE_METATYPE(QList<Step>)

class TestBarcodeListener : public QObject
{
    Q_OBJECT
private slots:
    void timing_data();
    void timing();
    void passwordFieldIsNotHeard();
    void notAcceptingDropsKeys();
    void keysOfAnotherWindowAreNotHeard();
};

void TestBarcodeListener::timing_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("expected");

    // Gaps of 30, 199 and 200 ms all keep the code whole, so a gap of exactly 200 still counts as
    // part of the scan.
    QTest::newRow("fast keys and Enter") << QList<Step>{{u'7', 0}, {u'8', 30}, {u'9', 199}, {u'\n', 200}}
                                         << QStringList{"789"};
    // The 201 ms gap before '2' drops the '1' already buffered; "23" still arrives, so the gap
    // only ends the old code and a new one starts.
    QTest::newRow("a pause drops what came before")
        << QList<Step>{{u'1', 0}, {u'2', 201}, {u'3', 10}, {u'\n', 10}} << QStringList{"23"};
    // Enter is timed like any other key: 500 ms after '1' it drops the '1' and leaves nothing to
    // emit.
    QTest::newRow("Enter after a pause delivers nothing") << QList<Step>{{u'1', 0}, {u'\n', 500}} << QStringList{};
    QTest::newRow("Enter alone delivers nothing") << QList<Step>{{u'\n', 0}} << QStringList{};
    // After each Enter the buffer starts empty, so two codes come out in order.
    QTest::newRow("two codes") << QList<Step>{{u'1', 0}, {u'\n', 5}, {u'2', 5}, {u'\n', 5}}
                               << QStringList{"1", "2"};
}

void TestBarcodeListener::timing()
{
    QFETCH(QList<Step>, steps);
    QWidget window;
    auto *field = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.show();
    field->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The first step has afterMs 0, so its key lands at 1000; the first row then runs at 1000,
    // 1030, 1229 and 1429.
    qint64 now = 1000;
    BarcodeListener listener(&window);
    // The lambda captures now by reference, so each release sees the value the loop set just
    // before it.
    listener.setClock([&now] { return now; });
    QSignalSpy scanned(&listener, &BarcodeListener::scanned);

    for (const Step &step : steps) {
        now += step.afterMs;
        // Enter is sent as Key_Return; the other keys use the char overload, so they carry their
        // text.
        if (step.key == u'\n')
            QTest::keyRelease(field, Qt::Key_Return);
        else
            QTest::keyRelease(field, step.key.toLatin1());
    }
    QStringList codes;
    // Each recorded emission holds the code as its first argument.
    for (const QList<QVariant> &call : scanned)
        codes << call.at(0).toString();
    QFETCH(QStringList, expected);
    QCOMPARE(codes, expected);
}

void TestBarcodeListener::passwordFieldIsNotHeard()
{
    QWidget window;
    auto *password = new QLineEdit(&window);
    // With password echo mode, '1', '2' and Return must give no emission.
    password->setEchoMode(QLineEdit::Password);
    (new QVBoxLayout(&window))->addWidget(password);
    window.show();
    password->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    BarcodeListener listener(&window);
    // The clock stands still, so every gap is zero and timing cannot be why nothing comes out.
    listener.setClock([] { return qint64(0); });
    QSignalSpy scanned(&listener, &BarcodeListener::scanned);
    QTest::keyRelease(password, '1');
    QTest::keyRelease(password, '2');
    QTest::keyRelease(password, Qt::Key_Return);
    QCOMPARE(scanned.count(), 0);
}

void TestBarcodeListener::notAcceptingDropsKeys()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    bool accepting = false;
    BarcodeListener listener(&window);
    listener.setClock([] { return qint64(0); });
    // The predicate is read per key. The '1' sent while it is false is lost, and only "2" is
    // emitted after Enter.
    listener.setAccepting([&accepting] { return accepting; });
    QSignalSpy scanned(&listener, &BarcodeListener::scanned);
    QTest::keyRelease(&window, '1');
    accepting = true;
    QTest::keyRelease(&window, '2');
    // Key_Enter ends a code just as Key_Return does.
    QTest::keyRelease(&window, Qt::Key_Enter);
    QCOMPARE(scanned.count(), 1);
    QCOMPARE(scanned.at(0).at(0).toString(), QStringLiteral("2"));
}

void TestBarcodeListener::keysOfAnotherWindowAreNotHeard()
{
    QWidget window;
    QWidget other;
    window.show();
    // The other window gets no activation wait, and its keys must not reach the listener of the
    // first window.
    other.show();
    BarcodeListener listener(&window);
    listener.setClock([] { return qint64(0); });
    QSignalSpy scanned(&listener, &BarcodeListener::scanned);
    QTest::keyRelease(&other, '1');
    QTest::keyRelease(&other, Qt::Key_Return);
    QCOMPARE(scanned.count(), 0);
}

PDV_TEST_MAIN(TestBarcodeListener)
#include "tst_barcode_listener.moc"
