#pragma once
#include <QColor>
#include <QCursor>
#include <QRect>

// Window geometry given in twips: 15 twips are one pixel at 96 dots per inch.
constexpr int twips(int t) { return (t + 7) / 15; }
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// System colour 12, the application workspace colour (the normal colour of list labels).
inline QColor systemColour12() { return QColor(0xAB, 0xAB, 0xAB); }
// The colour lists of clickable labels stand on, so that all four label colours read well.
inline QColor labelListBackground() { return QColor(0x20, 0x20, 0x28); }

// The main window's custom mouse pointer (pointer 99): a hand.
inline QCursor customPointer99() { return QCursor(Qt::PointingHandCursor); }
