/*
 * Turns the failures collected in one tick into at most one report, and rearms when the list is
 * empty.
 */
#include "app/FailureLatch.h"

#include "app/Program.h"

void FailureLatch::settle(Program &program, const char *where, const QStringList &failures) noexcept {
    if (failures.isEmpty()) {
        failing = false;
        return;
    }
    if (!failing)
        program.reportFailure(QString::fromLatin1(where), failures.join(QStringLiteral("; ")));
    failing = true;
}
