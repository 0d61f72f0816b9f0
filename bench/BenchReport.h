#pragma once
// How every benchmark reports: one line per figure with its goal and a verdict.
// A figure within its goal is "met". One that misses by up to four times is
// "missed": printed, but machines differ, so it does not fail the run. One
// that misses by more is "FAILED": a regression, and the run fails. A
// measurement that did not go as planned (calls missing, no file) fails too.
// The exit status tells scripts/bench which: 0 met, 2 missed, 1 failed.
#include <cstdio>
#include <string>

class BenchReport {
public:
    static constexpr double FailFactor = 4.0;
    enum Status { AllMet = 0, Failed = 1, Missed = 2 };

    // A figure that must stay under `goal`, in `unit`.
    void below(const std::string &what, double value, double goal, const char *unit) {
        verdict(what, value, goal, unit, "<", value < goal);
    }
    // A figure that may reach `goal` but not pass it.
    void atMost(const std::string &what, double value, double goal, const char *unit) {
        verdict(what, value, goal, unit, "<=", value <= goal);
    }
    // A condition the figures rest on.
    void require(const std::string &what, bool ok) {
        std::printf("  %-58s %s\n", what.c_str(), ok ? "ok" : "FAILED");
        if (!ok)
            failed = true;
    }
    // A figure without a goal, for context.
    void note(const std::string &what, double value, const char *unit) {
        std::printf("  %-58s %10.2f %s\n", what.c_str(), value, unit);
    }

    // Prints the summary; returns the exit status.
    int finish() const {
        const Status s = status();
        std::printf("%s\n", s == AllMet ? "all goals met"
                            : s == Missed ? "goals missed, within four times"
                                          : "FAILED: a goal missed by more than four times, or a check failed");
        return int(s);
    }
    Status status() const { return failed ? Failed : missed ? Missed : AllMet; }

private:
    void verdict(const std::string &what, double value, double goal, const char *unit, const char *relation,
                 bool ok) {
        const bool far = !ok && !(value <= goal * FailFactor);
        std::printf("  %-58s %10.2f %-3s (goal %s %g %s)  %s", what.c_str(), value, unit, relation, goal, unit,
                    ok ? "met" : far ? "FAILED" : "missed");
        if (!ok && goal > 0)
            std::printf(", %.1f times the goal", value / goal);
        std::printf("\n");
        failed = failed || far;
        missed = missed || !ok;
    }

    bool missed = false;
    bool failed = false;
};
