#pragma once

#include <QPixmap>
#include <QPointer>

#include "app/widgets/modal_dialog.h"

class QLabel;
class QNetworkReply;

// A product's picture in a box of 80 % of the window, fetched afresh from
// its address (not from the image cache); only http and https addresses are
// fetched. A tap outside closes it.
class ProductImageDialog : public ModalDialog
{
    Q_OBJECT
public:
    explicit ProductImageDialog(const QString &address, QWidget *parent = nullptr);
    ~ProductImageDialog() override;

    QString address() const { return m_address; }
    bool isLoaded() const { return !m_picture.isNull(); }

protected:
    void fittedToWindow(const QSize &window) override;

private:
    void load();
    void showPicture();

    QString m_address;
    QPixmap m_picture;
    QLabel *m_box = nullptr;
    QPointer<QNetworkReply> m_reply;
};
