/*
 * A line edit that filters typed and pasted characters through KeyPress and reports finished
 * entries through ValueChanged. The text last set or reported is kept in `committed`, and leaving
 * the box compares against it. The number is parsed from the text at each read, so no separate
 * value can fall out of step.
 */
#include "platform/controls/QorTXT.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <cmath>

QorTXT::QorTXT(Base b, const QString &initialText, QWidget *parent)
    : QLineEdit(initialText, parent), base(b), committed(initialText) {}

QorTXT::Base QorTXT::NumberBase() const { return base; }

double QorTXT::Value() const { return typed::number(QLineEdit::text(), base).value_or(0); }

// 254.6 in a hexadecimal box is rounded to 255 and shown as FF; the decimal form keeps up to 15
// significant digits.
void QorTXT::setValue(double v) {
    QString t;
    if (base == Base::Hexadecimal && std::isfinite(v) && v >= 0 && v < 1.8e19)
        t = QString::number(static_cast<qulonglong>(std::llround(v)), 16).toUpper();
    else
        t = QString::number(v, 'g', 15);
    setText(t);
}

QString QorTXT::Text() const { return QLineEdit::text(); }

// Updating `committed` here keeps a later loss of focus from reporting the program's own text as
// an entry.
void QorTXT::setText(const QString &t) {
    QLineEdit::setText(t);
    committed = t;
}

void QorTXT::setDisplaySetting(bool on) { display = on; }
bool QorTXT::DisplaySetting() const { return display; }

void QorTXT::setRefused(const QString &reason) {
    refused = true;
    setToolTip(reason);
    setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #D01010; }"));
}

void QorTXT::clearRefused() {
    if (!refused)
        return;
    refused = false;
    setToolTip(QString());
    setStyleSheet(QString());
}

bool QorTXT::isRefused() const { return refused; }

void QorTXT::commit(bool evenIfUnchanged) {
    const QString now = QLineEdit::text();
    if (!evenIfUnchanged && now == committed)
        return;
    // Stored before the signal, so that a handler calling setText leaves its own text as the
    // committed one.
    committed = now;
    emit ValueChanged(now);
}

void QorTXT::keyPressEvent(QKeyEvent *event) {
    // The base class never sees Enter, so QLineEdit's returnPressed is not raised.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit(true);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Pasted text goes through the key filter as if it were typed.
        QString kept;
        for (const QChar c : QGuiApplication::clipboard()->text()) {
            if (!c.isPrint() || c.unicode() >= 0x8000)
                continue;
            // Codes below 0x8000 stay positive in 16 bits. A handler's 0, negative or backspace
            // result drops the character; the rest go in with one insert, replacing any selection.
            int16_t keyAscii = static_cast<int16_t>(c.unicode());
            emit KeyPress(keyAscii);
            if (keyAscii > 0 && keyAscii != 8)
                kept += QChar(static_cast<char16_t>(keyAscii));
        }
        insert(kept);
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Only a single printable (or backspace) character goes through the filter;
    // navigation and editing keys go to the box as they are.
    if (typed.size() == 1 && (typed.at(0).isPrint() || typed.at(0) == QChar(8)) &&
        typed.at(0).unicode() < 0x8000 && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        int16_t keyAscii = static_cast<int16_t>(typed.at(0).unicode());
        emit KeyPress(keyAscii);
        if (keyAscii == 0) {
            event->accept();
            return;
        }
        // A replaced key must not reach QLineEdit, which would insert the original: for 'a' (97)
        // changed to 65, only 'A' goes in.
        if (keyAscii != static_cast<int16_t>(typed.at(0).unicode())) {
            if (keyAscii == 8) {
                backspace();
            } else if (keyAscii > 0) {
                insert(QString(QChar(static_cast<char16_t>(keyAscii))));
            }
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void QorTXT::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    // The box's own context menu takes the focus for a moment; the user has not left.
    if (event->reason() != Qt::PopupFocusReason)
        commit(false);
}
