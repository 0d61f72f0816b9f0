/*
 * Wraps a bit name to the width of its label and paints it. The text is cut into pieces that stay
 * whole, the pieces are packed greedily into lines, and the paint handler hands those lines to the
 * style. Nothing is cached: a paint wraps afresh from the present text, font and width.
 */
#include "registers/RegisterPageBitNameLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Piece {
    QString text;
    QString joiner; // what stands between it and the piece before on one line
};

// "Ext2Temp/Ain9 x" -> "Ext2Temp/", "Ain9" (joined by nothing), "x" (joined by a blank).
std::vector<Piece> pieces(const QString &text) {
    std::vector<Piece> out;
    QString current;
    QString joiner;
    auto close = [&] {
        // A blank after a slash or another blank finds nothing to close, so no empty piece arises.
        if (current.isEmpty())
            return;
        // A leading blank is dropped here, because the first piece has nothing to join.
        out.push_back({current, out.empty() ? QString() : joiner});
        current.clear();
        joiner.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            close();
            joiner = QStringLiteral(" ");
        } else {
            current += c;
            if (c == QLatin1Char('/'))
                close();
        }
    }
    close();
    return out;
}

} // namespace

BitNameLabel::BitNameLabel(const QString &text, QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

QStringList BitNameLabel::breakLines(const QString &text, const QFontMetrics &metrics, int width) {
    QStringList lines;
    QString line;
    for (const Piece &p : pieces(text)) {
        const QString longer = line + p.joiner + p.text;
        // The first piece is taken unmeasured; otherwise one wider than the column would leave an
        // empty line above it.
        if (line.isEmpty()) {
            line = p.text;
        } else if (metrics.horizontalAdvance(longer) <= width) {
            line = longer;
        } else {
            lines << line;
            // The joiner is left out at a break, so no line begins with a blank.
            line = p.text;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

int BitNameLabel::widestPiece(const QString &text, const QFontMetrics &metrics) {
    int widest = 0;
    for (const Piece &p : pieces(text))
        widest = std::max(widest, metrics.horizontalAdvance(p.text));
    return widest;
}

QStringList BitNameLabel::lines() const { return breakLines(text(), fontMetrics(), contentsRect().width()); }

void BitNameLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          lines().join(QLatin1Char('\n')), foregroundRole());
}
