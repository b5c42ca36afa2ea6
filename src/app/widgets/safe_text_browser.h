#pragma once

#include <QTextBrowser>

// A read-only view of sanitised HTML that follows no link and loads nothing:
// no image, style sheet or file, from the network or from the disk. It is as
// tall as its text, so that a list of them scrolls as one.
class SafeTextBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit SafeTextBrowser(QWidget *parent = nullptr);

    // Shows html after HtmlSanitizer has cleaned it.
    void setServerHtml(const QString &html);

    QVariant loadResource(int type, const QUrl &name) override;
    // Answers every resource with nothing. How many were asked for:
    int refusedResources() const { return m_refused; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();

    int m_refused = 0;
};
