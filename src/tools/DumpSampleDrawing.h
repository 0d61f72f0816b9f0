#pragma once
#include <QString>
#include <QVector>
#include <QWidget>

// A small drawing of a sample dump entry: its parts side by side, each named
// part with a line down to its name.
class DumpSampleDrawing : public QWidget {
public:
    struct Part {
        QString text;
        QString name; // empty for a separator
    };
    DumpSampleDrawing(QVector<Part> parts, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<Part> parts;
};
