#pragma once

#include <QHeaderView>

// The column titles of a record table. A column titled by a picture alone
// (no text) shows it at the picture's own size: the style would squeeze it
// into a small icon's square.
class RecordHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit RecordHeaderView(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    // The picture of a section titled by one alone, else a null icon.
    QIcon titlePicture(int logicalIndex) const;
};
