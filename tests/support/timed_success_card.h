#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include "app/routes/navigator.h"
#include "app/widgets/success_card.h"

// Waits for the success card saying text on top of navigator, then checks
// that it still stands 1.5 s after it came and has gone by 2.5 s (it closes
// itself at 2 s). A failure is recorded on the running test.
inline void expectTwoSecondSuccessCard(Navigator &navigator, const QString &text)
{
    QTRY_VERIFY(qobject_cast<SuccessCard *>(navigator.top()));
    QElapsedTimer shown;
    shown.start();
    QPointer<SuccessCard> card = qobject_cast<SuccessCard *>(navigator.top());
    QCOMPARE(card->text(), text);
    QTest::qWait(int(qMax<qint64>(0, 1500 - shown.elapsed())));
    QVERIFY(card);
    QVERIFY(navigator.indexOf(card) >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(!card || navigator.indexOf(card) < 0, int(qMax<qint64>(1, 2500 - shown.elapsed())));
}
