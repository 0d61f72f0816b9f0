#include "platform/portio/BusCall.h"

#include <QStringList>

QString BusCall::toString() const {
    auto hex = [](int64_t v) {
        return v < 0 ? QStringLiteral("-") + QString::number(-v, 16).toUpper()
                     : QString::number(v, 16).toUpper();
    };
    QString text = object + QLatin1Char('.') + operation;
    if (operation.endsWith(QLatin1Char('='))) {
        if (!args.isEmpty())
            text += hex(args.first());
    } else if (!args.isEmpty() || !hasResult) {
        QStringList parts;
        for (int64_t a : args)
            parts << hex(a);
        text += QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (hasResult && !failed)
        text += QStringLiteral("->") + hex(result);
    if (failed)
        text += QStringLiteral(" failed");
    return text;
}
