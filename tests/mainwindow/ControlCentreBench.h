#pragma once
#include "TestProgram.h"
#include "mainwindow/ControlCentre.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/LGauge.h"
#include "platform/controls/SSTab.h"
#include "platform/controls/Strip.h"
#include "platform/controls/Toggle.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// A loaded main window on the default bench with the link committed as the
// wizard's Finish leaves it: the printer-port board at 58h on port 378h, or
// the chipset SMBus at 2Dh. The chip's monitoring is off, so readings hold
// still, and every fan divisor is 1.
struct ControlCentreBench {
    enum Medium { Board, Chipset };

    TestProgram t; // first: the members below are taken from it

    explicit ControlCentreBench(Medium medium = Board)
        : form(t.program.mainForm()), cc(*form.ControlCentrePanel),
          chip(medium == Board ? *t.bench().portChip() : *t.bench().hostChip()) {
        if (medium == Board)
            commitBoardLink(t.program);
        else
            commitHostLink(t.program);
        chip.setReg(0x00, 0x00);
        chip.setReg(0x02, 0x00);
        chip.setReg(0x03, 0x00);
        (void)t.program.channels.FanChannel[0].Divisor();
        t.bench().clearLog();
    }

    LGauge &gauge() { return *cc.limits_gauge; }
    Strip &strip() { return *cc.MainStripChart; }
    // The text colour of a channel list label: its hover and choice.
    QColor labelColour(int index) const {
        return cc.visualdisplaytext[size_t(index)]->palette().color(QPalette::WindowText);
    }

    double pointer(int16_t index) {
        gauge().setCurrentPointer(index);
        return gauge().PointerValue();
    }
    void setPointer(int16_t index, double value) {
        gauge().setCurrentPointer(index);
        gauge().setPointerValue(value);
    }

    // One step of a user's drag, as the gauge raises it: the dragged pointer
    // is current for each of the two events.
    void drag(int16_t index) {
        gauge().setCurrentPointer(index);
        emit gauge().PointerEventA();
        gauge().setCurrentPointer(index);
        emit gauge().PointerEventB();
    }

    // The registers read, in order, as two hex digits.
    QStringList reads() {
        QStringList out;
        for (const BusCall &c : t.bench().log())
            if (c.operation == QLatin1String("ReadByte"))
                out << byteText(c.args.value(1));
        return out;
    }
    // The register writes that went through, in order, as "RR=VV".
    QStringList writes() {
        QStringList out;
        for (const BusCall &c : t.bench().log())
            if (c.operation == QLatin1String("WriteByte") && !c.failed)
                out << byteText(c.args.value(1)) + QLatin1Char('=') + byteText(c.args.value(2));
        return out;
    }
    static QString byteText(int64_t v) {
        return QStringLiteral("%1").arg(int(v), 2, 16, QLatin1Char('0')).toUpper();
    }

    MainForm &form;
    ControlCentre &cc;
    SimChip &chip;
};
