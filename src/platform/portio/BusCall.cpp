/*
 * Formats a logged call as one line of text: target and operation, then arguments, then the
 * outcome.
 */
#include "platform/portio/BusCall.h"

namespace {
void appendHex(QString &text, int64_t v) {
    // The sign is written apart, so -26 becomes "-1A" and not a two's complement pattern.
    if (v < 0) {
        text += QLatin1Char('-');
        v = -v;
    }
    text += QString::number(static_cast<qulonglong>(v), 16).toUpper();
}

void appendList(QString &text, const QVector<int64_t> &values) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i)
            text += QLatin1Char(',');
        appendHex(text, values[i]);
    }
}
} // namespace

QString BusCall::toString() const {
    QString text;
    text.reserve(48);
    text += object;
    text += QLatin1Char('.');
    text += operation;
    // A setter's name already ends in "=", so its value follows without parentheses.
    if (operation.endsWith(QLatin1Char('='))) {
        if (!args.isEmpty())
            appendHex(text, args.first());
    } else if (!args.isEmpty() || !hasResult) {
        // A call with neither arguments nor result still gets "()"; a getter without arguments
        // gets none.
        text += QLatin1Char('(');
        appendList(text, args);
        text += QLatin1Char(')');
    }
    if (failed) {
        text += QStringLiteral(" failed");
    } else if (hasResult) {
        text += QStringLiteral("->");
        // A non-empty array takes the place of the single result.
        if (bytes.isEmpty()) {
            appendHex(text, result);
        } else {
            text += QLatin1Char('[');
            appendList(text, bytes);
            text += QLatin1Char(']');
        }
    }
    return text;
}
