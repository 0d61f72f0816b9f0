#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

class ParallelPortAdapter;
class Program;

// What one register dump appends, and to which file.
struct DumpRequest {
    QString path; // the dump path as the window shows it
    bool ram = false;
    bool eeprom = false;
    // Without the device address no register is read: every RAM entry is "??".
    bool deviceKnown = false;
    uint8_t device = 0;
};

// What the run asks of the window that started it. The run pumps events
// between records, so the window may be closed meanwhile: each of these
// checks that it is still there.
struct DumpWindow {
    std::function<bool()> stopped;       // Stop pressed or the window gone: the run ends at the next record
    std::function<void()> recordWritten; // one data record more, for the progress bar
    std::function<QDateTime()> now;      // the time the records carry
    std::function<void()> ended;         // the file is closed and burst mode off
};

struct DumpOutcome {
    bool opened = false;
    QString openError;
    bool writeFailed = false;
    QString writeError;
    bool userStop = false;
};

// Appends the registers 00h..FFh and/or the whole EEPROM to the dump file,
// with burst mode on while it runs. A failing read is written as "??" and a
// failing burst mode switch skipped, each reported under `handlerName`. Any
// other error ends the run and reaches the caller; whatever ends it, the
// file is closed, burst mode goes off and the window is told.
DumpOutcome runDump(Program &program, ParallelPortAdapter &adapter, const DumpRequest &request,
                    const DumpWindow &window, const char *handlerName);
