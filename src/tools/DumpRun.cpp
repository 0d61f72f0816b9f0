/*
 * Runs one register dump from start to end on the caller's thread. It appends a RAM section, an
 * EEPROM section or both to the file, reading eight values per record. Bus calls go through
 * guarded(), so a failed read costs one entry and not the run. Three flags steer the loops: a
 * write failure or a user stop ends the sections early, and the outcome returned carries both with
 * the error texts.
 */
#include "tools/DumpRun.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "platform/portio/PortIO.h"
#include "tools/DumpFile.h"
#include "tools/EepromModes.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

DumpOutcome runDump(Program &program, ParallelPortAdapter &adapter, const DumpRequest &request,
                    const DumpWindow &window, const char *handlerName) {
    auto burst = [&program, &adapter, handlerName](bool on) {
        return guarded(program, handlerName, [&] { adapter.setBurstMode(on); });
    };

    // Copied up front because the request is only a reference and the event handlers that run
    // during the dump could change what it refers to.
    const bool ram = request.ram;
    const bool eeprom = request.eeprom;
    const bool deviceKnown = request.deviceKnown;
    const uint8_t device = request.device;
    QFile file(dumpfile::localPath(request.path));
    bool opened = false;
    QString openError;
    QString writeError;
    bool writeFailed = false;
    bool userStop = false;
    // The text is taken at once, since closing the file later can clear it.
    auto noteWriteFailure = [&] {
        writeFailed = true;
        writeError = file.errorString();
    };
    burst(true);
    // The work sits in a lambda called on the spot, so the guard has flushed and closed the file
    // before the outcome is built. A failure that shows only at the flush still reaches the caller
    // that way.
    [&] {
        // Whatever ends the run, the file is closed, burst mode goes off and
        // the window hears of it.
        const auto cleanUp = qScopeGuard([&] {
            // Writes are buffered, so a full disk may show only here. After an earlier failure the
            // flush is skipped and the first error text stays.
            if (file.isOpen() && !writeFailed && !file.flush())
                noteWriteFailure();
            file.close();
            burst(false);
            window.ended();
        });
        opened = file.open(QIODevice::WriteOnly | QIODevice::Append);
        if (!opened) {
            openError = file.errorString();
            return;
        }
        // After the first failure this writes nothing more, so later calls need no check of their
        // own.
        auto put = [&](const QByteArray &bytes) {
            if (!writeFailed && file.write(bytes) != bytes.size())
                noteWriteFailure();
            return !writeFailed;
        };
        auto readOr = [&program, handlerName](auto &&read) {
            int value = -1;
            guarded(program, handlerName, [&] { value = read(); });
            return value;
        };

        if (ram) {
            const QDateTime at = window.now();
            put(dumpfile::record("Start of RAM Dump" + dumpfile::ramStamp(at)));
            for (int a = 0; a < 256 && !writeFailed; a += 8) {
                int values[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
                if (deviceKnown)
                    for (int i = 0; i < 8; ++i)
                        values[i] = readOr([&] { return adapter.portSMBus().ReadByte(device, uint8_t(a + i)); });
                // Checked after the eight reads and before the write: a stop drops the record in
                // hand, so no partly wanted line lands in the file.
                if (window.stopped()) {
                    userStop = true;
                    break;
                }
                put(dumpfile::ramRecord(a, values));
                window.recordWritten();
                QCoreApplication::processEvents();
            }
            // The end line repeats the section's start time, which ties the two lines together.
            if (!userStop)
                put(dumpfile::record("End of RAM Dump" + dumpfile::ramStamp(at) + "**") + dumpfile::loneCRs());
        }
        if (eeprom && !userStop && !writeFailed) {
            const QDateTime at = window.now();
            put(dumpfile::record("\rStart of EEPROM Dump" + dumpfile::eepromStamp(at)));
            for (int h = EepromFirstHighByte; h <= EepromLastHighByte && !userStop && !writeFailed; ++h) {
                for (int l = 0; l < 256 && !writeFailed; l += 8) {
                    int values[8];
                    for (int i = 0; i < 8; ++i)
                        values[i] =
                            readOr([&] { return adapter.portEEPROM().EEPROMReadByte(uint8_t(h), uint8_t(l + i)); });
                    if (window.stopped()) {
                        userStop = true;
                        break;
                    }
                    put(dumpfile::eepromRecord(h, l, values));
                    window.recordWritten();
                }
                // This loop pumps events once per high byte, after 256 / 8 = 32 records, where the
                // RAM loop does so after each record.
                if (!userStop)
                    QCoreApplication::processEvents();
            }
            if (!userStop)
                put(dumpfile::record("\rEnd of EEPROM Dump" + dumpfile::eepromStamp(at) + "******") +
                    dumpfile::loneCRs());
        }
        // Takes a fresh time, the moment of the stop. After a write failure put() makes this a
        // no-op.
        if (userStop)
            put(dumpfile::record(dumpfile::stopRecordText(window.now())) + dumpfile::loneCRs());
    }();
    return {opened, openError, writeFailed, writeError, userStop};
}
