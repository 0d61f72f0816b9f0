#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// The register dump's file: where a dump path lands on this system, and the
// records of the dump text, byte for byte.
namespace dumpfile {

// The dump paths the program shows are Windows paths ("C:\RegisterDump.txt").
// A path with a drive letter lands in the user's home folder, its backslashes
// taken as folder separators ("C:\dumps\a.txt" -> ~/dumps/a.txt); any other
// path (one the file dialog gave) is used as it is.
QString localPath(const QString &dumpPath);

// The time of day and the date in one ASCII form, whatever the locale.
QByteArray timeText(const QDateTime &at); // "14:05:09"
QByteArray dateText(const QDateTime &at); // "2026-12-18"

// Every record ends in CR LF.
QByteArray record(const QByteArray &text);
// One RAM data record: CR, "r:v" entries for r = a..a+7 joined by TAB. Values
// below 0 are failed reads, written as "??".
QByteArray ramRecord(int firstRegister, const int values[8]);
// One EEPROM data record: CR, "h,l:v" entries for l = low..low+7, each of the
// first seven followed by four blanks and a TAB.
QByteArray eepromRecord(int high, int firstLow, const int values[8]);

QByteArray ramStamp(const QDateTime &at);    // "  ****  T  ****  D *********"
QByteArray eepromStamp(const QDateTime &at); // "  ****  T  ****  D ********"
QByteArray stopRecordText(const QDateTime &at);
QByteArray loneCRs(); // three records that hold a lone CR

} // namespace dumpfile
