#pragma once

#include <QTest>
#include <QWidget>

#include "app/routes/navigator.h"
#include "support/back_office_fixture.h"
#include "support/navigator_host.h"

// A main window with an empty first page and its navigator, over a fresh
// store and the fake back office, for opening the sale's dialogs.
struct PickerFixture : NavigatorHost {
    BackOfficeFixture backOffice;

    PickerFixture()
        : NavigatorHost(QSize(1280, 800), new QWidget)
    {
        if (!show())
            qWarning("window not exposed");
    }

    // The window goes before the back office it may still use.
    ~PickerFixture() { close(); }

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
