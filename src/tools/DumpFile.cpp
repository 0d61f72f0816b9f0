/*
 * Turns register values and timestamps into the bytes of a dump text, and maps the path shown to
 * the user onto a real one. The record and stamp functions do no file access, so the caller writes
 * what they return. Data records come back complete with their line end, while stamps and the stop
 * text come back bare and must be passed through record().
 */
#include "tools/DumpFile.h"

#include <QDir>
#include <QRegularExpression>

namespace dumpfile {

QString localPath(const QString &dumpPath) {
    static const QRegularExpression Drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (!Drive.match(dumpPath).hasMatch())
        return dumpPath;
    // The separator goes along with the drive: filePath() returns a path that starts with a slash
    // unchanged, outside the home folder.
    QString rest = dumpPath.mid(3);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::home().filePath(rest);
}

QByteArray timeText(const QDateTime &at) { return at.time().toString(QStringLiteral("HH:mm:ss")).toLatin1(); }
QByteArray dateText(const QDateTime &at) { return at.date().toString(QStringLiteral("yyyy-MM-dd")).toLatin1(); }

QByteArray record(const QByteArray &text) { return text + "\r\n"; }

namespace {
// Without zero padding: 10 gives "A", 255 gives "FF".
QByteArray hex(int v) { return QByteArray::number(v, 16).toUpper(); }
QByteArray value(int v) { return v < 0 ? QByteArray("??") : hex(v); }
QByteArray stamp(const QDateTime &at) { return "  ****  " + timeText(at) + "  ****  " + dateText(at); }
} // namespace

QByteArray ramRecord(int a, const int values[8]) {
    QByteArray text("\r");
    for (int i = 0; i < 8; ++i) {
        if (i)
            text += '\t';
        text += hex(a + i) + ':' + value(values[i]);
    }
    return record(text);
}

QByteArray eepromRecord(int high, int low, const int values[8]) {
    QByteArray text("\r");
    for (int i = 0; i < 8; ++i) {
        if (i)
            text += "    \t";
        // High byte 1, low 8, i = 2 and value 10 give "1,A:A".
        text += hex(high) + ',' + hex(low + i) + ':' + value(values[i]);
    }
    return record(text);
}

QByteArray ramStamp(const QDateTime &at) { return stamp(at) + " *********"; }
QByteArray eepromStamp(const QDateTime &at) { return stamp(at) + " ********"; }

QByteArray stopRecordText(const QDateTime &at) {
    return "*** Dump terminated by user ***   " + timeText(at) + "  ****  " + dateText(at) + " ***";
}

QByteArray loneCRs() { return record("\r") + record("\r") + record("\r"); }

} // namespace dumpfile
