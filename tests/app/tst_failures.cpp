/*
 * Checks how errors become failure texts and how a latch limits their reports. The first tests
 * feed exceptions of several types to failureText and failureOf, which must agree on the wording.
 * The later ones run ticks through a FailureLatch and read the count and last failure from a
 * TestProgram, created anew for each case so that counts start at zero.
 */
#include "TestProgram.h"
#include "app/FailureLatch.h"
#include "device/ProgramError.h"
#include "platform/portio/PortIOError.h"

#include <QtTest>
#include <exception>
#include <new>
#include <stdexcept>

namespace {
// Has no base class, so a handler for std::exception does not match it and the catch-all text is
// needed.
struct NotAStandardException {};

// A tick step that fails with `text` when told to.
auto stepFailingWith(const bool &fail, const QString &text) {
    // `fail` is held by reference and must outlive the step, while the text is copied into it.
    return [&fail, text] {
        if (fail)
            throw PortIOError(text);
    };
}
} // namespace

// Lets a test table hold exception pointers as a column.
Q_DECLARE_METATYPE(std::exception_ptr)

class TestFailures : public QObject {
    Q_OBJECT
private slots:
    // Every kind of error a handler may catch has one text in the failure line.
    void failureTextOfEachKindOfError_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("component") << std::make_exception_ptr(
                                          PortIOError(QStringLiteral("HostSMBus.ReadByte(2D,16) failed")))
                                   << "HostSMBus.ReadByte(2D,16) failed";
        QTest::newRow("program") << std::make_exception_ptr(ProgramError(QStringLiteral("Overflow"))) << "Overflow";
        // Text beyond ASCII comes through unchanged.
        QTest::newRow("program, not ASCII")
            << std::make_exception_ptr(ProgramError(QStringLiteral("Überlauf bei 25 °C"))) << "Überlauf bei 25 °C";
        QTest::newRow("component, empty") << std::make_exception_ptr(PortIOError(QString())) << "";
        QTest::newRow("standard") << std::make_exception_ptr(std::invalid_argument("printer port index below 0"))
                                  << "printer port index below 0";
        // The wording of bad_alloc differs between standard libraries, so the expected text is
        // asked of the library itself.
        QTest::newRow("out of memory") << std::make_exception_ptr(std::bad_alloc())
                                       << QString::fromLocal8Bit(std::bad_alloc().what());
        QTest::newRow("int") << std::make_exception_ptr(7) << "unknown error";
        QTest::newRow("other type") << std::make_exception_ptr(NotAStandardException{}) << "unknown error";
    }
    void failureTextOfEachKindOfError() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, text);
        QCOMPARE(failureText(error), text);
        // A step ended by it fails with that text, even an empty one.
        const std::optional<QString> failure = failureOf([&] { std::rethrow_exception(error); });
        // Separates a failure with an empty text from no failure at all: the "component, empty"
        // row must give a value that holds "".
        QVERIFY(failure.has_value());
        QCOMPARE(*failure, text);
    }

    void stepRunToItsEndHasNoFailure() {
        QVERIFY(!failureOf([] {}).has_value());
    }

    // The latch over a run of ticks: 'x' a failing tick, '.' a good one, 'r' a reset.
    void latchReportsOncePerRunOfFailures_data() {
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<int>("reports");
        QTest::newRow("good ticks") << "..." << 0;
        QTest::newRow("one run") << "xxxx" << 1;
        QTest::newRow("run after a good tick") << "x.x" << 2;
        // Three groups of x parted by good ticks, "xx", "xxx" and "x", give three reports although
        // six ticks fail.
        QTest::newRow("runs after good ticks") << "xx..xxx.x." << 3;
        QTest::newRow("reset starts a new run") << "xxrxx" << 2;
        // A reset with no failure before it adds nothing, so the single x at the end is the one
        // report.
        QTest::newRow("reset without a failure") << ".r.x" << 1;
    }
    void latchReportsOncePerRunOfFailures() {
        QFETCH(QString, ticks);
        QFETCH(int, reports);
        TestProgram t;
        FailureLatch latch;
        bool fail = false;
        for (QChar c : ticks) {
            if (c == QLatin1Char('r')) {
                // A reset is not a tick: no step runs, and the next x counts as the start of a new
                // run.
                latch.reset();
                continue;
            }
            fail = c == QLatin1Char('x');
            latch.tick(t.program, "Timer_Timer", stepFailingWith(fail, QStringLiteral("ReadByte failed")));
        }
        QCOMPARE(t.program.failureCount(), reports);
        // With no report expected there is no last failure to compare.
        if (reports > 0)
            QCOMPARE(t.program.lastFailure(), QStringLiteral("Timer_Timer: ReadByte failed"));
    }

    // Every step of a tick runs; the failures are named in their order, joined.
    void latchRunsEveryStepAndJoinsTheirFailures() {
        TestProgram t;
        FailureLatch latch;
        QStringList ran;
        // Four steps, of which the first, second and fourth throw. The third must still run after
        // two failures, and the fourth shows that an error in the last step is reported as well.
        latch.tick(
            t.program, "BargraphTimer_Timer",
            [&] {
                ran << "body";
                throw PortIOError(QStringLiteral("ReadByte failed"));
            },
            [&] {
                ran << "middle";
                throw NotAStandardException{};
            },
            [&] { ran << "clean-up"; }, [&] { throw ProgramError(QStringLiteral("Overflow")); });
        QCOMPARE(ran, QStringList({"body", "middle", "clean-up"}));
        // Three failed steps in one tick make one report, with the texts joined by semicolons.
        QCOMPARE(t.program.failureCount(), 1);
        QCOMPARE(t.program.lastFailure(),
                 QStringLiteral("BargraphTimer_Timer: ReadByte failed; unknown error; Overflow"));

        // Only the clean-up fails: still the same run of failures.
        latch.tick(
            t.program, "BargraphTimer_Timer", [] {}, [] { throw PortIOError(QStringLiteral("x")); });
        // No wholly good tick lay between the two calls, so the count stays at 1 even though a
        // different step failed.
        QCOMPARE(t.program.failureCount(), 1);
    }
};

QTEST_MAIN(TestFailures)
#include "tst_failures.moc"
