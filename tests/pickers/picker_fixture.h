#pragma once

#include <QTest>
#include <QWidget>

#include <memory>

#include "app/routes/navigator.h"
#include "support/back_office_fixture.h"

// A main window with an empty first page and its navigator, over a fresh
// store and the fake back office, for opening the sale's dialogs.
struct PickerFixture {
    BackOfficeFixture backOffice;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Navigator *navigator = nullptr;

    PickerFixture()
    {
        window->resize(1280, 800);
        navigator = new Navigator(window.get());
        navigator->push(new QWidget);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("window not exposed");
    }

    ~PickerFixture()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakeBackOffice &server() { return backOffice.server(); }

    template<typename T>
    T *open(QWidget *dialog)
    {
        navigator->showDialog(dialog);
        return qobject_cast<T *>(dialog);
    }

    template<typename T>
    T *top() const
    {
        return qobject_cast<T *>(navigator->top());
    }
};

// A JSON answer of the fake back office, optionally late by delayMs.
inline FakeBackOffice::Reply jsonReply(QByteArray body, int delayMs = 0)
{
    FakeBackOffice::Reply reply;
    reply.body = std::move(body);
    reply.delayMs = delayMs;
    return reply;
}
