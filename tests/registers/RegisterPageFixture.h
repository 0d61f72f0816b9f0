#pragma once
#include "TestProgram.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/PlatformMapping.h"
#include "platform/portio/SimChip.h"
#include "registers/RegisterPage.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>

// The register page in a loaded main window, on a link committed to the chip
// at 58h on the printer-port board at 378h, with an empty transaction log.
struct RegisterPageFixture {
    RegisterPageFixture() : page(*t.program.mainForm().ReadWritePanel) {
        t.commitBoard();
    }
    TestProgram t;
    RegisterPage &page;

    MainForm &form() { return t.program.mainForm(); }
    SimChip &chip() { return *t.bench().portChip(0, 0x58); }
    QStringList log() { return t.bench().logText(); }

    // As the user does it: the mouse comes over the label, then clicks it.
    void select(int reg) {
        page.read_writedisplaytext_MouseMove(int16_t(reg));
        page.read_writedisplaytext_Click(int16_t(reg));
    }
    // The digits bit7 to bit0 as one string, e.g. "00001010".
    QString digits() const {
        QString s;
        for (int n = 7; n >= 0; --n)
            s += page.bit[n]->text();
        return s;
    }
    QColor colour(int reg) const {
        return page.read_writedisplaytext[reg]->palette().color(QPalette::WindowText);
    }
};

// The mouse moves over the widget.
inline void hover(QWidget *w) {
    const QPointF inside(2, 2);
    QMouseEvent move(QEvent::MouseMove, inside, w->mapToGlobal(inside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// The list colours as the user sees them.
inline QColor plainColour() { return systemColour12(); }
inline QColor litColour() { return QColor(0, 255, 0); }
inline QColor markedColour() { return QColor(0, 128, 0); }
inline QColor markedLitColour() { return QColor(255, 255, 0); }

inline QString readOf(int reg, int value) {
    return QStringLiteral("PortSMBus.ReadByte(58,%1)->%2")
        .arg(QString::number(reg, 16).toUpper(), QString::number(value, 16).toUpper());
}
inline QString writeOf(int reg, int value) {
    return QStringLiteral("PortSMBus.WriteByte(58,%1,%2)")
        .arg(QString::number(reg, 16).toUpper(), QString::number(value, 16).toUpper());
}
