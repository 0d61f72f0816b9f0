// A careless user on a flaky bus: the whole program, driven at random (with a
// fixed seed) through every toolbar key, page and tool window, once on a
// healthy bench and then with every 3rd and every 7th bus call failing. The
// program must come out of it alive, usable and consistent.
#include "TestProgram.h"
#include "device/LinkSettings.h"
#include "mainwindow/ControlCentre.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/LGauge.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/Toolbar.h"
#include "registers/BlockPage.h"
#include "registers/RegisterPage.h"
#include "startup/InitForm.h"
#include "startup/MsgBoxFRM.h"
#include "startup/frmAbout.h"
#include "tools/EEPROMComFRM.h"
#include "tools/EraseEEPROMFRM.h"
#include "tools/GPIOConfigFRM.h"
#include "tools/RegisterDumpFRM.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

namespace {

// The order here does not matter to tour(), which shuffles a copy. A key added to the list gets
// pressed, but it is worked through further only if tour() has a branch for its page or window.
const QStringList ToolbarKeys = {"Save1", "Go1",       "ReadWrite1",  "ControlPanel1", "BlockReadWrite",
                                 "GPIO",  "RegAccess", "EraseEEPROM", "About1"};

// What a careless user types into an entry box: now and then a good value.
const QStringList Garbage = {QString(),
                             QStringLiteral("FFFF"),
                             QStringLiteral("-1"),
                             QStringLiteral("zz"),
                             QStringLiteral("1e9"),
                             QStringLiteral("100"),
                             QStringLiteral(" 7 "),
                             QStringLiteral("0x10"),
                             QStringLiteral("1.5"),
                             QStringLiteral("99999999999999999999"),
                             QString(300, QLatin1Char('F')),
                             QString(200, QLatin1Char('9')) + QStringLiteral("zz"),
                             QStringLiteral("0"),
                             QStringLiteral("1"),
                             QStringLiteral("20"),
                             QStringLiteral("7F"),
                             QStringLiteral("80"),
                             QStringLiteral("FF")};

// Buttons that close their window; clicked on purpose, not at random.
bool closesWindow(const QObject *w) {
    // Compared by exact object name. A closing button under another name would be clicked at
    // random by sweep() and act() and end the work in its window early.
    static const QStringList names = {"CloseCMD", "CloseAllCMD", "cmdOK", "CancelCMD", "SkipCMD", "FinishCMD"};
    return names.contains(w->objectName());
}

// Processing events from the test function leaves deferred deletes waiting, as no outer event loop
// is running there. Asking for them by type makes closed windows really go away before the next
// check.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Delivers the event directly and returns after it has been handled. The handler may delete `w`,
// so callers with more to send keep it in a QPointer and test it between calls.
void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Hidden windows that still await deletion are left out. Callers take the last entry as the window
// they have just opened.
QList<EEPROMComFRM *> openRegisterWindows(MainForm &form) {
    QList<EEPROMComFRM *> out;
    for (EEPROMComFRM *w : form.findChildren<EEPROMComFRM *>())
        if (w->isVisible())
            out << w;
    return out;
}

// Drives the program at random. Modal windows are answered (the tool
// windows are worked through first) by an event filter on the application,
// and the program's timers fire only when the user says so, so a run
// depends on the seed alone.
class CarelessUser : public QObject {
    Q_OBJECT
public:
    CarelessUser(Program &program, quint32 seed, QString folder)
        : program(program), rng(seed), folder(std::move(folder)) {
        // A filter on the application sees events before the objects they are meant for, which is
        // what lets eventFilter() hold back timers and notice modal windows anywhere in the
        // program.
        qApp->installEventFilter(this);
    }
    ~CarelessUser() override { qApp->removeEventFilter(this); }

    QStringList escaped; // errors that came out of the program into the test
    int modalsAnswered = 0;
    int stuckModals = 0;
    int actions = 0;
    // Runs instead of the random work in the next tool window opened with exec().
    std::function<void(QWidget *)> nextTool;

    // Gives 0 to n - 1, and 0 for an empty range without drawing a number. Random choices go
    // through this one generator, so an added or removed call shifts all the choices after it.
    int pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // pick(100) gives 0 to 99, so chance(30) is true for the 30 values 0 to 29.
    bool chance(int percent) { return pick(100) < percent; }
    template <class T> T *any(const QList<T *> &list) {
        return list.isEmpty() ? nullptr : list[pick(int(list.size()))];
    }
    // One of the controls, each control array (and the unnamed ones) counting as one choice.
    template <class T> T *anyControl(const QList<T *> &list) {
        // Names are cut at the first bracket, so "box(0)" and "box(12)" both land under "box".
        // With thirty such boxes and one lone button, the button is still chosen half the time.
        // The map is sorted by name, which keeps the choice repeatable.
        QMap<QString, QList<T *>> arrays;
        for (T *w : list)
            arrays[w->objectName().section(QLatin1Char('('), 0, 0)] << w;
        if (arrays.isEmpty())
            return nullptr;
        return any(*std::next(arrays.begin(), pick(int(arrays.size()))));
    }

    // An exception is recorded instead of passed on, so a run continues after it; the test later
    // requires the list to be empty. The callable runs at once, so it may capture locals by
    // reference.
    template <class F> void attempt(const QString &what, F &&f) {
        ++actions;
        try {
            f();
        } catch (const std::exception &e) {
            escaped << what + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        } catch (...) {
            escaped << what + QStringLiteral(": unknown error");
        }
    }

    // Runs `start`; `pumps` event pumps into it, when no other modal window is
    // in the way (`modalWindow` may be the one it runs in), runs `then`.
    void interrupted(const QString &what, const std::function<void()> &start, std::function<void()> then, int pumps,
                     QWidget *modalWindow = nullptr) {
        // Shared with the queued calls, since one of them may still be waiting in the event queue
        // after this method has returned.
        auto run = std::make_shared<Interruption>();
        run->what = what;
        run->then = std::move(then);
        run->left = pumps;
        run->modal = modalWindow;
        // Queued before `start` runs, because `start` may return only when the whole operation is
        // over; the calls arrive through the events it handles on the way.
        queueInterruption(run);
        attempt(what, start);
        // If the operation ended before its interruption was due, the call still in the queue sees
        // this and drops out without running `then`.
        run->running = false;
    }

    void pressKey(const QString &key) {
        MainForm *form = program.loadedMainForm();
        if (!form || !form->isVisible())
            return;
        attempt(QStringLiteral("Toolbar1_ButtonClick(%1)").arg(key), [&] {
            // Half the presses go through the toolbar control and half straight to the form's
            // handler, so both ways in are used.
            if (chance(50))
                form->Toolbar1->click(key);
            else
                form->Toolbar1_ButtonClick(key);
        });
    }

    // Every control of the window once, then `steps` random actions.
    void exercise(QWidget *root, int steps) {
        // An action may close or delete the window, so it is watched through a QPointer and the
        // loop ends as soon as the window is hidden or gone.
        const QPointer<QWidget> guard(root);
        sweep(guard);
        for (int i = 0; i < steps && guard && guard->isVisible(); ++i) {
            act(guard, false);
            QCoreApplication::processEvents();
        }
    }

    // Fires the timeout of every timer of the program 0 to 2 times. Every
    // window is the main window's child: its tree holds them all, in a fixed order.
    void fireTimers() {
        MainForm *form = program.loadedMainForm();
        if (!form || !form->isVisible())
            return;
        // Collected first and held by QPointer, because a tick can delete windows along with the
        // timers still on the list. Unnamed timers are skipped, matching the ones eventFilter()
        // lets run by themselves.
        QList<QPointer<QTimer>> timers;
        for (QTimer *t : form->findChildren<QTimer *>())
            if (!t->objectName().isEmpty())
                timers << t;
        for (const QPointer<QTimer> &t : timers)
            for (int k = pick(3); k > 0 && t; --k)
                attempt(QStringLiteral("%1 tick").arg(t->objectName()), [&] {
                    // Emits the signal by name, so the slots run whether or not the timer is
                    // active. That includes a tick that comes just after a timer was stopped.
                    if (!QMetaObject::invokeMethod(t.data(), "timeout"))
                        escaped << QStringLiteral("could not fire %1").arg(t->objectName());
                });
    }

    // Lets every action still on its way happen.
    void settle() {
        // The limit keeps the test from hanging if actions go on posting new ones.
        for (int i = 0; pending > 0 && i < 1000; ++i)
            QCoreApplication::processEvents();
    }

    // Something the user does while the last action still runs (in its wait or
    // its message box), or soon after it.
    void postMeanwhile(QWidget *origin) {
        // Work started from meanwhile() posts nothing further, which keeps interruptions from
        // piling up. One post in four is delayed by up to 39 more pumps to land deep in a long
        // wait; the others come at the next chance.
        if (!inMeanwhile)
            postMeanwhile(origin, pick(4) == 0 ? pick(40) : 0);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Returning true swallows the timer event. Timers without a name, such as those inside
        // Qt's own widgets, still run.
        if (event->type() == QEvent::Timer && qobject_cast<QTimer *>(watched) && !watched->objectName().isEmpty())
            return true; // the program's timers tick only by fireTimers()
        // The answer is queued, not given here: a window run by exec() is shown before its event
        // loop starts, so a queued call arrives when the window is ready to be closed.
        if (event->type() == QEvent::Show) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w->isWindow() && w->isModal())
                queueAnswer(w, 0);
        }
        return false;
    }

private:
    template <class T> QList<T *> usable(QWidget *root) {
        QList<T *> out;
        // Windows of the program are children of the main window, so findChildren also reaches
        // into them. Comparing window() keeps the choice to controls in the same window as `root`.
        for (T *w : root->findChildren<T *>())
            if (w->isVisible() && w->isEnabled() && w->window() == root->window())
                out << w;
        return out;
    }

    // One random action in `root`, weighted towards buttons, entries and labels.
    void act(QWidget *root, bool mayClose) {
        // Taken before the action, which may destroy `root`.
        const QString where = root->objectName();
        // Of the 20 values, 0 to 5 click a button, 6 and 7 use a list, 8 to 10 type, and 11 to 13
        // click a label. A 17 that loses its coin toss, and an 18 where closing is not allowed,
        // fall through to firing timers; 19 posts an action for later.
        const int roll = pick(20);
        if (roll < 6) {
            attempt(where + QStringLiteral(" button"), [&] { clickButton(root, mayClose); });
        } else if (roll < 8) {
            attempt(where + QStringLiteral(" list"), [&] { pickItem(root); });
        } else if (roll < 11) {
            attempt(where + QStringLiteral(" entry"), [&] { typeInto(root); });
        } else if (roll < 14) {
            attempt(where + QStringLiteral(" label"), [&] { clickLabel(root); });
        } else if (roll == 14) {
            attempt(where + QStringLiteral(" gauge"), [&] { dragGauge(root); });
        } else if (roll == 15) {
            attempt(where + QStringLiteral(" menu"), [&] {
                QList<QAction *> items;
                // Only entries that do something are wanted: separators and entries that open a
                // submenu are passed over.
                for (QAction *a : root->findChildren<QAction *>())
                    if (a->isEnabled() && !a->menu() && !a->isSeparator())
                        items << a;
                if (QAction *a = any(items))
                    a->trigger();
            });
        } else if (roll == 16) {
            attempt(where + QStringLiteral(" tab"), [&] {
                if (QTabWidget *tabs = any(usable<QTabWidget>(root)))
                    tabs->setCurrentIndex(pick(tabs->count()));
            });
        } else if (roll == 17 && chance(50)) {
            // The user drags the window's corner about, down to nothing.
            attempt(where + QStringLiteral(" resize"), [&] {
                // Starts at one pixel, so layouts and drawing code also meet sizes with no room
                // for their content.
                static const QSize sizes[] = {{1, 1}, {40, 30}, {200, 120}, {900, 660}, {1600, 1200}};
                root->window()->resize(sizes[pick(5)]);
                QCoreApplication::processEvents();
            });
        } else if (roll == 18 && mayClose) {
            attempt(where + QStringLiteral(" escape"), [&] { QTest::keyClick(root->window(), Qt::Key_Escape); });
        } else if (roll <= 18) {
            fireTimers();
        } else {
            postMeanwhile(root);
        }
    }

    // Each enabled button clicked (check boxes toggled), each list set to each
    // of its items, each entry given three values.
    void sweep(const QPointer<QWidget> &root) {
        const auto live = [&] { return root && root->isVisible(); };
        // Each group is listed as QPointers before it is used, because one click can hide, disable
        // or delete the controls after it. That is why each control is checked again just before
        // its turn.
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton *b : usable<QAbstractButton>(root))
            if (!closesWindow(b))
                buttons << b;
        // Shuffled with the same generator, so the order varies between windows but repeats from
        // run to run.
        std::shuffle(buttons.begin(), buttons.end(), rng);
        for (const QPointer<QAbstractButton> &b : buttons)
            if (live() && b && b->isVisible() && b->isEnabled())
                attempt(root->objectName() + QStringLiteral(" button"), [&] { b->click(); });
        QList<QPointer<QComboBox>> lists;
        // Asked for anew after the buttons, since the clicks may have shown or enabled other
        // lists; a window that is gone gives an empty list.
        for (QComboBox *c : live() ? usable<QComboBox>(root) : QList<QComboBox *>())
            lists << c;
        // count() is read again on each round, as choosing an item may change the list itself.
        for (const QPointer<QComboBox> &c : lists)
            for (int i = 0; live() && c && c->isEnabled() && i < c->count(); ++i)
                attempt(root->objectName() + QStringLiteral(" list"), [&] { c->setCurrentIndex(i); });
        QList<QPointer<QLineEdit>> edits;
        for (QLineEdit *e : live() ? usable<QLineEdit>(root) : QList<QLineEdit *>())
            edits << e;
        for (const QPointer<QLineEdit> &e : edits)
            for (int k = 0; k < 3 && live() && e && e->isEnabled(); ++k)
                attempt(root->objectName() + QStringLiteral(" entry"), [&] { typeValue(e); });
        QCoreApplication::processEvents();
    }

    void clickButton(QWidget *root, bool mayClose) {
        QList<QAbstractButton *> buttons;
        for (QAbstractButton *b : usable<QAbstractButton>(root))
            if (mayClose || !closesWindow(b))
                buttons << b;
        QAbstractButton *b = anyControl(buttons);
        if (!b)
            return;
        // Posted before the click, because a click that waits handles the queued action inside its
        // wait. Posting only queues, so `b` is still valid for the click.
        if (chance(40))
            postMeanwhile(root); // runs in the button's wait, or right after it
        b->click();
    }

    void pickItem(QWidget *root) {
        // One time in five the pick is meant for a list widget, and it does nothing if the window
        // has none.
        if (chance(20)) {
            QListWidget *lines = any(usable<QListWidget>(root));
            if (lines && lines->count() > 0)
                lines->setCurrentRow(pick(lines->count()));
            return;
        }
        QComboBox *list = anyControl(usable<QComboBox>(root));
        if (list && list->count() > 0)
            list->setCurrentIndex(pick(list->count()));
    }

    void typeInto(QWidget *root) {
        QList<QLineEdit *> edits;
        for (QLineEdit *e : usable<QLineEdit>(root))
            if (!e->isReadOnly())
                edits << e;
        if (QLineEdit *e = anyControl(edits))
            typeValue(e);
    }

    // Types a value over the entry's text and commits it (Enter, or leaving the box).
    void typeValue(QPointer<QLineEdit> e) {
        const QString text = Garbage[pick(int(Garbage.size()))];
        // With the old text selected, typing replaces it, and a single Backspace empties the box
        // for the empty value.
        e->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(e, Qt::Key_Backspace);
        } else if (text.size() <= 24) {
            // The 20 digits of the longest typed value go in key by key. The 300 and 202 character
            // values are pasted instead, so they reach the box in one change and not as hundreds
            // of key presses.
            QTest::keyClicks(e, text);
        } else {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        }
        // Handling the keys may have deleted the entry, which must then not be committed.
        if (!e)
            return;
        if (chance(70)) {
            QTest::keyClick(e, Qt::Key_Return);
        } else {
            // The event is sent to the entry directly, so it commits as if the user had left the
            // box, whichever widget really has the focus.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(e, &out);
        }
    }

    void clickLabel(QWidget *root) {
        QList<QWidget *> targets;
        for (QLabel *l : usable<QLabel>(root))
            targets << l;
        for (Toggle *t : usable<Toggle>(root))
            targets << t;
        // Labels and toggles share one pool. The result is kept in a QPointer because the move or
        // the press may delete it before the release is sent.
        QPointer<QWidget> w = anyControl(targets);
        if (!w)
            return;
        const QPoint centre = w->rect().center();
        sendMouse(w, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        // One time in five the mouse only passes over the control and no button is pressed.
        if (w && chance(80)) {
            sendMouse(w, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
            if (w)
                sendMouse(w, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
        }
    }

    // Grabs one of the four pointers and drags it about, past the scale's ends too.
    void dragGauge(QWidget *root) {
        QPointer<LGauge> g = any(usable<LGauge>(root));
        if (!g)
            return;
        // The values read below belong to the current pointer, so pointer `k` is made current for
        // the reading and the old one is put back before the drag starts.
        const int16_t was = g->CurrentPointer();
        const auto k = int16_t(pick(4));
        g->setCurrentPointer(k);
        // Pointers 2 and 3 are grabbed at their single value, pointers 0 and 1 at either end of
        // their band.
        const double at = k >= 2 ? g->PointerValue() : chance(50) ? g->BandStart() : g->BandEnd();
        g->setCurrentPointer(was);
        const double span = g->ScaleMax() - g->ScaleMin();
        sendMouse(g, QEvent::MouseButtonPress, g->scalePoint(at), Qt::LeftButton, Qt::LeftButton);
        for (int step = 0; step < 4 && g; ++step) {
            // Reaches half a span beyond each end: on a scale from 0 to 100 the target runs from
            // -50, when pick gives 0, to 150, when it gives 100.
            const double to = g->ScaleMin() - span / 2 + span * 2 * pick(101) / 100.0;
            // Now and then the mouse leaves the gauge altogether, to the left of it and below,
            // with the button still held.
            const QPoint pos = chance(15) ? QPoint(-400, g->height() + 400) : g->scalePoint(to);
            sendMouse(g, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
        }
        if (g)
            sendMouse(g, QEvent::MouseButtonRelease, g->rect().center(), Qt::LeftButton, Qt::NoButton);
    }

    // Lists the places a user could turn to while no modal window is open: the visible pages of
    // the main window, the register windows and the GPIO window. It is empty when none is showing,
    // and any() then gives null.
    QList<QWidget *> modelessRoots() {
        QList<QWidget *> roots;
        if (MainForm *form = program.loadedMainForm()) {
            for (QWidget *page :
                 {static_cast<QWidget *>(form->ReadWritePanel), static_cast<QWidget *>(form->ControlCentrePanel),
                  static_cast<QWidget *>(form->BlockReadCRCPanel)})
                if (page->isVisible())
                    roots << page;
            for (EEPROMComFRM *w : openRegisterWindows(*form))
                roots << w;
        }
        if (program.gpioForm && program.gpioForm->isVisible())
            roots << program.gpioForm.data();
        return roots;
    }

    // Comes `later` event pumps from now (in a long wait, some way into it).
    void postMeanwhile(QWidget *origin, int later) {
        // Held by QPointer, since the window may be deleted before the queued call arrives.
        const QPointer<QWidget> from(origin);
        ++pending;
        QMetaObject::invokeMethod(
            this,
            [this, from, later] {
                --pending;
                // Each call queues the next with one less to go, so `later` = 2 passes through 1
                // and 0 and acts in the third call. The count in `pending` goes down and up again
                // within one call, so settle() does not see the gap.
                later > 0 ? postMeanwhile(from, later - 1) : meanwhile(from);
            },
            Qt::QueuedConnection);
    }

    // Mostly in the window of the action it interrupts; a modal window takes all input.
    void meanwhile(const QPointer<QWidget> &origin) {
        // Raised for the whole action, so that postMeanwhile() can tell it is being called from
        // within one.
        ++inMeanwhile;
        QWidget *modalWindow = QApplication::activeModalWidget();
        QWidget *root = modalWindow;
        // With no modal window open, 60 in 100 actions stay with the window being interrupted if
        // it is still visible. The rest, and those whose window has gone, go to one of the open
        // places at random.
        if (!root)
            root = origin && origin->isVisible() && chance(60) ? origin.data() : any(modelessRoots());
        if (!modalWindow && chance(20)) {
            pressKey(ToolbarKeys[pick(int(ToolbarKeys.size()))]);
        } else if (root) {
            // Closing a window while its own operation waits is part of the game
            // (but not the wizard's: that ends the program).
            const bool mayClose = !qobject_cast<InitForm *>(root->window());
            if (!modalWindow && mayClose && root->isWindow() && chance(15))
                attempt(root->objectName() + QStringLiteral(" close"), [&] { root->close(); });
            else
                act(root, mayClose);
        }
        --inMeanwhile;
    }

    // One planned interruption, shared by interrupted() and its queued calls. `left` counts the
    // pumps still to pass, `modal` is the window expected on top, and `running` tells the calls
    // whether the operation is still worth interrupting.
    struct Interruption {
        QString what;
        std::function<void()> then;
        int left = 0;
        QPointer<QWidget> modal;
        bool running = true;
    };

    void queueInterruption(const std::shared_ptr<Interruption> &run) {
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                if (!run->running)
                    return;
                // With `left` = 1 the first call acts. If a message box is on top at that moment,
                // the count goes on below zero and the action happens at the first call that finds
                // the expected window active; a null `modal` stands for none.
                if (--run->left <= 0 && QApplication::activeModalWidget() == run->modal.data()) {
                    run->running = false;
                    attempt(run->what + QStringLiteral(" interrupted"), run->then);
                } else {
                    queueInterruption(run);
                }
            },
            Qt::QueuedConnection);
    }

    void queueAnswer(QWidget *w, int tries) {
        const QPointer<QWidget> box(w);
        QMetaObject::invokeMethod(
            this, [this, box, tries] { answer(box, tries); }, Qt::QueuedConnection);
    }

    // The tool windows opened with exec() are worked through and then closed;
    // message boxes get a random answer.
    void answer(const QPointer<QWidget> &box, int tries) {
        // The box may have been closed or deleted between the queueing and this call.
        if (!box || !box->isVisible())
            return;
        if (QApplication::activeModalWidget() != box.data() && tries < 50) {
            // Trying again later gives the upper box, which has an answer of its own queued, the
            // time to go away.
            queueAnswer(box, tries + 1); // a box above it goes first
            return;
        }
        if (tries >= 50) {
            // After 50 tries the window is forced shut so that the test can go on, and is counted;
            // the test requires that count to be 0. done() also ends the event loop of a dialog
            // run by exec().
            ++stuckModals;
            if (auto *d = qobject_cast<QDialog *>(box.data()))
                d->done(QDialog::Rejected);
            else
                box->hide();
            return;
        }
        // Later tries for the same showing are neither counted again nor given extra timer ticks.
        if (tries == 0) {
            ++modalsAnswered;
            if (chance(30))
                fireTimers(); // they keep ticking while the box waits for its answer
        }
        attempt(QStringLiteral("answer %1").arg(QLatin1String(box->metaObject()->className())), [&] {
            if (auto *msg = qobject_cast<MsgBoxFRM *>(box.data())) {
                // Covers both buttons, the close box and Escape, which need not take the same way
                // through the program.
                switch (pick(4)) {
                case 0: msg->OKCMD->click(); break;
                case 1: msg->CancelCMD->click(); break;
                case 2: msg->close(); break;
                default: QTest::keyClick(msg, Qt::Key_Escape); break;
                }
            } else if (auto *notice = qobject_cast<QMessageBox *>(box.data())) {
                if (chance(50) && !notice->buttons().isEmpty())
                    notice->buttons().constFirst()->click();
                else
                    notice->close();
            } else if (qobject_cast<RegisterDumpFRM *>(box.data()) || qobject_cast<EraseEEPROMFRM *>(box.data()) ||
                       qobject_cast<frmAbout *>(box.data())) {
                if (nextTool) {
                    // Taken out and cleared before it runs, so a tool window opened from within
                    // the script gets the usual random work and not the script again.
                    const auto script = std::move(nextTool);
                    nextTool = nullptr;
                    script(box);
                } else if (toolDepth < 2) { // a tool window opened from a tool window is only closed
                    ++toolDepth;
                    // Supplies the file name in place of a file dialog, which a Browse click would
                    // otherwise put in the way of the run.
                    if (auto *dump = qobject_cast<RegisterDumpFRM *>(box.data()))
                        dump->commonDialog.chooser = [this](const QString &) { return chooseFile(); };
                    exercise(box, 30);
                    --toolDepth;
                }
                // The work above may have closed the window already, for instance when an action
                // sent to it pressed Escape.
                if (box && box->isVisible())
                    closeTool(box);
            } else {
                box->close();
            }
        });
        // A window can survive its answer, for example when closing it is refused. It is then
        // queued again and comes under the limit of 50 tries.
        if (box && box->isVisible())
            queueAnswer(box, tries + 1);
    }

    void closeTool(QWidget *w) {
        switch (pick(3)) {
        case 0:
            // Takes the first closing button that is visible and enabled. If there is none, the
            // window gets an Escape by falling through to the next case.
            for (QAbstractButton *b : usable<QAbstractButton>(w))
                if (closesWindow(b)) {
                    b->click();
                    return;
                }
            [[fallthrough]];
        case 1: QTest::keyClick(w, Qt::Key_Escape); break;
        default: w->close(); break;
        }
    }

    // The file dialog's answers: cancelled, a good name, a wrong type, the
    // default name and a folder that does not exist.
    QString chooseFile() {
        // Each answer leads RegisterDumpFRM down another path: an empty name keeps the old path,
        // ".bin" is refused as invalid, the bare default name becomes the full default path, and
        // the missing folder gives a dump file that cannot be opened.
        switch (pick(5)) {
        case 0: return QString();
        case 1: return folder + QStringLiteral("/dump.txt");
        case 2: return folder + QStringLiteral("/dump.bin");
        case 3: return QStringLiteral("RegisterDump.txt");
        default: return folder + QStringLiteral("/no/such/folder/dump.txt");
        }
    }

    Program &program;
    std::mt19937 rng;
    QString folder;
    // A depth and not a flag, because an action already in the queue can arrive while another is
    // still waiting. It is back at 0 only when the outermost one has ended.
    int inMeanwhile = 0;
    int pending = 0;
    int toolDepth = 0;
};

} // namespace

// Holds one long test whose stages build on each other: the wizard has to find a board before
// there is a main window, and the tours leave behind the window that the final checks use. The
// static helpers drive the program, and most of the checking is left to the slot.
class TestRobustness : public QObject {
    Q_OBJECT

    // Every toolbar key three times in a shuffled order, each followed by work in
    // the page or window it opened.
    static void tour(CarelessUser &user, MainForm &form, int steps) {
        for (int round = 0; round < 3; ++round) {
            QStringList keys = ToolbarKeys;
            // Shuffles from the end: with nine keys `i` runs from 8 down to 1, and each key is
            // swapped with one at 0 to `i`. The numbers come from the user's generator, so the
            // order follows from the seed.
            for (int i = int(keys.size()) - 1; i > 0; --i)
                keys.swapItemsAt(i, user.pick(i + 1));
            for (const QString &key : keys) {
                user.pressKey(key);
                QCoreApplication::processEvents();
                // Lets the effects of the key settle and removes closed windows, so that the
                // checks below see only what is really open.
                flushDeletes();
                if (key == QLatin1String("ReadWrite1") && form.ReadWritePanel->isVisible())
                    user.exercise(form.ReadWritePanel, steps);
                else if ((key == QLatin1String("ControlPanel1") || key == QLatin1String("Go1")) &&
                         form.ControlCentrePanel->isVisible())
                    user.exercise(form.ControlCentrePanel, steps);
                else if (key == QLatin1String("BlockReadWrite") && form.BlockReadCRCPanel->isVisible())
                    user.exercise(form.BlockReadCRCPanel, steps);
                else if (key == QLatin1String("GPIO") && form.program.gpioForm) {
                    user.exercise(form.program.gpioForm, steps);
                    // Checked again because the work in the window may have closed it.
                    if (form.program.gpioForm && user.chance(50))
                        form.program.gpioForm->close();
                } else if (key == QLatin1String("RegAccess")) {
                    const QList<EEPROMComFRM *> windows = openRegisterWindows(form);
                    if (!windows.isEmpty()) {
                        QPointer<EEPROMComFRM> window(windows.constLast());
                        user.exercise(window, steps);
                        // Four times in ten the window is closed, and a quarter of those times
                        // together with all the others. Windows left open carry over to later
                        // rounds, so the limit on their number can be met here as well.
                        if (window && user.chance(40))
                            (user.chance(25) ? window->CloseAllCMD : window->CloseCMD)->click();
                    }
                }
                user.fireTimers();
                QCoreApplication::processEvents();
                flushDeletes();
            }
        }
    }

    // The long operations, each cut short by the user some way into its wait:
    // windows closed under their own operation, Stop, Escape.
    static void interruptions(CarelessUser &user, MainForm &form) {
        // Opens a register window and returns the last visible one, or null if there is none. With
        // `eeprom` set, both boxes are ticked so that the writes go to the EEPROM with an erase.
        const auto registerWindow = [&](bool eeprom) {
            form.Toolbar1_ButtonClick(QStringLiteral("RegAccess"));
            const QList<EEPROMComFRM *> windows = openRegisterWindows(form);
            QPointer<EEPROMComFRM> w = windows.isEmpty() ? nullptr : windows.constLast();
            if (w && eeprom) {
                w->AccessEEPROMCHK->setChecked(true);
                w->EraseEEPROMCHK->setChecked(true);
            }
            return w;
        };
        // Three writes are cut short in three ways: the window's own close, Close All, and Escape
        // with automatic reading switched on. The pump at which it happens is drawn at random, 1
        // to 16 for registers and 1 to 40 for the EEPROM.
        QPointer<EEPROMComFRM> w = registerWindow(false);
        if (w)
            user.interrupted(
                QStringLiteral("Write All"), [&] { w->WriteALLCMD->click(); },
                [&] {
                    if (w)
                        w->close();
                },
                1 + user.pick(16));
        if ((w = registerWindow(true)))
            user.interrupted(
                QStringLiteral("EEPROM Write All"), [&] { w->WriteALLCMD->click(); },
                [&] {
                    if (w)
                        w->CloseAllCMD->click();
                },
                1 + user.pick(40));
        if ((w = registerWindow(true))) {
            w->AutoReadCHK->click();
            user.interrupted(
                QStringLiteral("EEPROM Write All"), [&] { w->WriteALLCMD->click(); },
                [&] {
                    if (w)
                        QTest::keyClick(w, Qt::Key_Escape);
                },
                1 + user.pick(40));
        }
        flushDeletes();

        // Runs from answer() once the tool window is open. The window is handed to interrupted()
        // as the expected modal one; without it the interruption would wait for a moment with no
        // modal window, which does not come while this tool is open.
        user.nextTool = [&](QWidget *tool) {
            QPointer<EraseEEPROMFRM> erase = qobject_cast<EraseEEPROMFRM *>(tool);
            if (!erase)
                return;
            const auto eraseAll = [&] { erase->EraseAllCMD->click(); };
            user.interrupted(
                QStringLiteral("Erase All"), eraseAll,
                [&] {
                    if (erase)
                        erase->StopEraseCMD->click();
                },
                1 + user.pick(250), erase);
            // The first erase is ended by Stop, which should leave the window open for a second
            // one. That one has its window closed under it.
            if (erase)
                user.interrupted(
                    QStringLiteral("Erase All"), eraseAll,
                    [&] {
                        if (erase)
                            erase->CloseCMD->click();
                    },
                    1 + user.pick(250), erase);
        };
        // The tool runs modally, so this call returns after the script has finished and the window
        // is closed.
        form.Toolbar1_ButtonClick(QStringLiteral("EraseEEPROM"));
        flushDeletes();

        user.nextTool = [&](QWidget *tool) {
            QPointer<RegisterDumpFRM> dump = qobject_cast<RegisterDumpFRM *>(tool);
            if (!dump)
                return;
            // Escape reaches RegisterDumpFRM through done() and without a close event, so this
            // shows that a dump also ends that way.
            user.interrupted(
                QStringLiteral("Dump Now"), [&] { dump->DumpCMD->click(); },
                [&] {
                    if (dump)
                        QTest::keyClick(dump, Qt::Key_Escape);
                },
                1 + user.pick(40), dump);
        };
        form.Toolbar1_ButtonClick(QStringLiteral("Save1"));
        flushDeletes();
        // Drops a script that did not get its turn, so it cannot run in some later tool window.
        user.nextTool = nullptr;
    }

    // Counts message boxes left on the screen; any that remain after a tour were not answered.
    static int visibleBoxes() {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && (qobject_cast<MsgBoxFRM *>(w) || qobject_cast<QMessageBox *>(w)))
                ++n;
        return n;
    }

private slots:
    void carelessUserOnFlakyBus() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // The dump's default path lands in the home folder: keep it in the test's own.
        const QByteArray realHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", realHome); });

        TestProgram t;
        // The seed fixes the course of the run. Another one would send it through different
        // windows and boxes.
        CarelessUser user(t.program, 7440u, home.path());
        int calls = 0;
        // With n = 3, bus calls 3, 6, 9 and so on fail, counted from here; 0 leaves the bus
        // healthy. `calls` is captured by reference so that the count carries on between calls and
        // starts at 0 for each setting.
        const auto failEvery = [&](int n) {
            t.bench().clearFaults();
            calls = 0;
            if (n > 0)
                t.bench().failWhen([&calls, n](const BusCall &) { return ++calls % n == 0; }, -1);
        };

        // The wizard as main() starts it: worked through on the flaky bus first
        // (searches included), then a search on the healthy bench and Finish on
        // the board it found.
        auto *wizard = new InitForm(t.program);
        // The wizard deletes itself once it is closed, so the pointer must not be used after the
        // Finish click and the flushed deletes.
        wizard->setAttribute(Qt::WA_DeleteOnClose);
        t.program.initForm = wizard;
        wizard->Form_Load();
        wizard->show();
        wizard->NextCMD->click();
        wizard->SMBusCheck->setChecked(true);
        failEvery(3);
        user.exercise(wizard, 40);
        user.settle();
        failEvery(0);
        QVERIFY2(user.escaped.isEmpty(), qPrintable(user.escaped.join(QLatin1Char('\n'))));
        QVERIFY(!t.program.processEnded());
        QVERIFY(wizard->isVisible());
        // The random work can leave the wizard on different panels. One Back from 4 or one Next
        // from 1 should lead to panel 2, which the check confirms before the search is set up.
        if (wizard->CurrentPanel == 4)
            wizard->BackCMD->click();
        if (wizard->CurrentPanel == 1)
            wizard->NextCMD->click();
        QCOMPARE(wizard->CurrentPanel, uint8_t(2));
        wizard->PPCheck->setChecked(true);
        wizard->NextCMD->click();
        QCOMPARE(wizard->CurrentPanel, uint8_t(4));
        // Matches the end of the entry, so text in front of the name does not matter. Exactly one
        // hit is required, since the first is then selected.
        const QList<QListWidgetItem *> boards =
            wizard->SearchResultsLIST->findItems(QStringLiteral("Printer 1"), Qt::MatchEndsWith);
        QCOMPARE(boards.size(), 1);
        wizard->SearchResultsLIST->setCurrentItem(boards.first());
        wizard->FinishCMD->click();
        flushDeletes();
        QVERIFY(!t.program.processEnded());
        QVERIFY(t.program.loadedMainForm() && t.program.loadedMainForm()->isVisible());
        QCOMPARE(t.link().DeviceAddress, uint8_t(0x58));
        MainForm &form = *t.program.loadedMainForm();

        // The eleventh register window is refused with a notice.
        QCOMPARE(form.RegisterWindowCount, int16_t(0));
        for (int i = 0; i < 10; ++i)
            user.pressKey(QStringLiteral("RegAccess"));
        QCOMPARE(form.RegisterWindowCount, int16_t(10));
        // Pressing the key returns only after the notice has been answered, so the count can be
        // compared straight away.
        const int answeredBefore = user.modalsAnswered;
        user.pressKey(QStringLiteral("RegAccess"));
        QCOMPARE(user.modalsAnswered, answeredBefore + 1);
        QCOMPARE(openRegisterWindows(form).size(), 10);
        openRegisterWindows(form).constFirst()->CloseAllCMD->click();
        flushDeletes();
        QCOMPARE(form.RegisterWindowCount, int16_t(0));

        for (int n : {0, 3, 7}) {
            failEvery(n);
            const int failuresBefore = t.program.failureCount();
            tour(user, form, 60);
            interruptions(user, form);
            user.settle();
            // The faults go before the checks, so that the remaining events are handled on a
            // healthy bus and report nothing new.
            failEvery(0);
            QCoreApplication::processEvents();
            flushDeletes();
            QVERIFY2(user.escaped.isEmpty(), qPrintable(user.escaped.join(QLatin1Char('\n'))));
            QVERIFY(!t.program.processEnded());
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            QCOMPARE(visibleBoxes(), 0);
            // The form's own count must match the windows really open, however they were closed
            // during the tour.
            QCOMPARE(form.RegisterWindowCount, int16_t(openRegisterWindows(form).size()));
            // On the faulty passes errors must have been reported and the label must show the
            // latest. The healthy pass makes no demand on the number of failures.
            if (n > 0) {
                QVERIFY(t.program.failureCount() > failuresBefore);
                QCOMPARE(form.FailureLBL->text(), t.program.lastFailureLine());
                QVERIFY(!form.FailureLBL->text().isEmpty());
            }
        }
        QCOMPARE(user.stuckModals, 0);
        // Guards against a run that passes because hardly any window was opened.
        QVERIFY(user.modalsAnswered > 10);

        // Still alive and usable once the bus is sound again.
        QVERIFY(t.program.loadedMainForm() == &form && form.isVisible());
        // Reads the register through the link first and then through the page. Both must give 41
        // hex, which shows that the bus and the display have recovered.
        t.link().RegisterAddress = 0x16;
        ReadRegister(t.link());
        QCOMPARE(t.link().ReadData, uint8_t(0x41));
        form.Toolbar1_ButtonClick(QStringLiteral("ReadWrite1"));
        form.ReadWritePanel->read_writedisplaytext_Click(0x16);
        QCOMPARE(form.ReadWritePanel->p_Value_read_hex_label->text(), QStringLiteral("41"));

        // Last, the main window is closed while a register window waits in its
        // EEPROM writes: everything unloads and the program ends cleanly.
        form.Toolbar1_ButtonClick(QStringLiteral("RegAccess"));
        QPointer<EEPROMComFRM> writer = openRegisterWindows(form).constLast();
        writer->AccessEEPROMCHK->setChecked(true);
        writer->EraseEEPROMCHK->setChecked(true);
        const QPointer<MainForm> main(&form);
        // Remembered so that the close below waits for an idle call made by this write and not by
        // earlier work.
        const int idlesBefore = t.clock->idleCalls();
        bool writing = true;
        // The close box is pressed in the first wait that no message box blocks.
        std::function<void()> closeInWait = [&] {
            // Ends the chain of queued calls once the write has returned or the window has gone.
            // The lambda queues itself again until then, and it refers to locals of this test.
            if (!writing || !main)
                return;
            if (t.clock->idleCalls() > idlesBefore && !QApplication::activeModalWidget())
                main->close();
            else
                QMetaObject::invokeMethod(qApp, closeInWait, Qt::QueuedConnection);
        };
        // Called directly the first time: no idle call has been made yet, so it only queues
        // itself, ready for the first wait of the write.
        closeInWait();
        user.attempt(QStringLiteral("WriteALLCMD_Click"), [&] { writer->WriteALLCMD->click(); });
        writing = false;
        QVERIFY(t.program.processEnded());
        flushDeletes();
        // Null pointers show that both windows were really deleted and not just hidden. `form`
        // refers to a destroyed window from here on and must not be used.
        QVERIFY(!main);
        QVERIFY(!writer);
        QVERIFY2(user.escaped.isEmpty(), qPrintable(user.escaped.join(QLatin1Char('\n'))));
        // Shows how much the run covered, which helps to notice when a change makes it do far
        // less.
        qInfo("%d actions, %d modal windows answered, %d failures reported", user.actions, user.modalsAnswered,
              t.program.failureCount());
    }
};

QTEST_MAIN(TestRobustness)
#include "tst_robustness.moc"
