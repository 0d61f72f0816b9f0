#include "tools/WindowLifetime.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Marks its close as the tool windows do; a window deleted on close waits for
// its operations.
class Window : public QWidget {
public:
    Window() : QWidget(nullptr, Qt::Window) {}
    WindowLifetime lifetime{*this};

protected:
    void closeEvent(QCloseEvent *event) override {
        lifetime.markClosed();
        lifetime.deleteWhenIdle();
        QWidget::closeEvent(event);
    }
};

void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

class TestWindowLifetime : public QObject {
    Q_OBJECT
private slots:
    // An operation sees the close, a reopening and the deletion of its window,
    // and outlives the window without touching it.
    void operationSeesCloseReopenAndDeletion() {
        auto *w = new Window;
        auto op = std::make_unique<WindowLifetime::Operation>(w->lifetime);
        QVERIFY(!op->windowGone());
        w->close();
        QVERIFY(op->windowGone());
        QVERIFY(w->lifetime.isClosed());
        w->lifetime.markOpen();
        QVERIFY(!op->windowGone());
        delete w;
        QVERIFY(op->windowGone());
        op.reset();
    }

    void closedWhileBusy_data() {
        QTest::addColumn<bool>("deleteOnClose");
        QTest::addColumn<int>("operations");
        QTest::newRow("deleted on close, idle") << true << 0;
        QTest::newRow("deleted on close, one operation") << true << 1;
        QTest::newRow("deleted on close, nested operations") << true << 3;
        QTest::newRow("kept on close, one operation") << false << 1;
    }

    // A window deleted on close goes only once its last operation has unwound;
    // one that is kept on close is kept after its operations too.
    void closedWhileBusy() {
        QFETCH(bool, deleteOnClose);
        QFETCH(int, operations);
        auto *w = new Window;
        w->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
        const QPointer<Window> window(w);
        std::vector<std::unique_ptr<WindowLifetime::Operation>> running;
        for (int i = 0; i < operations; ++i)
            running.push_back(std::make_unique<WindowLifetime::Operation>(w->lifetime));
        w->show();
        w->close();
        while (!running.empty()) {
            runDeferredDeletes();
            QVERIFY(window);
            QVERIFY(running.back()->windowGone());
            running.pop_back();
        }
        runDeferredDeletes();
        QCOMPARE(window.isNull(), deleteOnClose);
        delete window.data();
    }
};

QTEST_MAIN(TestWindowLifetime)
#include "tst_windowlifetime.moc"
