#pragma once
#include <QLabel>
#include <QStringList>

class QFontMetrics;

// A bit name over its digit on the register page. A name too wide for its
// column breaks only at blanks and after slashes ("Ext2Temp/" over "Ain9"),
// never inside a word such as "3.3VMAIN"; text() stays the name itself.
class BitNameLabel : public QLabel {
    Q_OBJECT
public:
    explicit BitNameLabel(const QString &text, QWidget *parent = nullptr);

    // The lines `text` takes in `width` pixels. A piece between blanks and
    // slashes that is wider than `width` stays whole on its own line.
    static QStringList breakLines(const QString &text, const QFontMetrics &metrics, int width);
    // The width of the widest piece of `text` that breakLines never splits.
    static int widestPiece(const QString &text, const QFontMetrics &metrics);

    // The lines as drawn at the label's present width.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
