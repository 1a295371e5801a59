// Virtual time (ManualClock) and the coroutine tasks with their wait lists.

#include "ManualClock.h"
#include "Task.h"
#include "TestSupport.h"

#include <QTest>

#include <map>
#include <memory>

using namespace vt;

namespace {

// Timers described as "A:100:p B:250:s" (name, interval in ms, periodic or
// single shot), started in that order at time 0; each logs "name@ms".
struct TimerRig {
  // Declared before the timers it creates, so it is destroyed after them.
  ManualClock clock;
  // Owns the timers: erasing a name destroys its timer, and making a name again replaces the
  // earlier timer, which leaves references to that one dangling.
  std::map<QString, std::unique_ptr<Timer>> timers;
  QStringList log;

  // Returns the timer unstarted, so a test decides the start order. The callback captures this, so
  // the rig must stay in place while its timers can fire.
  Timer& make(const QString& name, int ms, bool single) {
    auto& t = timers[name];
    t = clock.createTimer();
    t->setSingleShot(single);
    t->setInterval(ms);
    t->onTimeout = [this, name] { log << QStringLiteral("%1@%2").arg(name).arg(clock.nowMs()); };
    return *t;
  }
  void start(const QString& spec) {
    // "A:100:p B:250:s" gives A, 100, periodic and B, 250, single shot. A third field other than
    // "s" means periodic, and all three fields must be present.
    for (const QString& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QStringList f = item.split(QLatin1Char(':'));
      make(f[0], f[1].toInt(), f[2] == QLatin1String("s")).start();
    }
  }
  QString fired() const { return log.join(QLatin1Char(' ')); }
};

// The name is taken by value because callers pass temporaries that are gone when the task resumes.
// The list and the log are held by reference and must outlive the task.
Task waitOnce(WaitList& list, QStringList& log, QString name) {
  // The wait yields the number handed to resumeOne() or resumeAll().
  const int r = co_await WaitOn(list);
  log << QStringLiteral("%1=%2").arg(name).arg(r);
}

Task waitRepeatedly(WaitList& list, QStringList& log, int times) {
  for (int i = 0; i < times; ++i) log << QString::number(co_await WaitOn(list));
}

// The test spawns this task in a scope other than victims, so it does not cancel itself while
// running.
Task cancelOnWake(WaitList& list, TaskScope& victims, QStringList& log) {
  co_await WaitOn(list);
  log << QStringLiteral("canceller");
  victims.cancelAll();
}

// The child task is a temporary kept in this coroutine's frame during the wait, so destroying the
// parent destroys the waiting child too.
Task parentOf(WaitList& list, QStringList& log) {
  co_await waitOnce(list, log, QStringLiteral("child"));
  log << QStringLiteral("parent");
}

Task noWait(QStringList& log) {
  log << QStringLiteral("ran");
  // Makes this function a coroutine although it never waits.
  co_return;
}

}  // namespace

class TimingTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void timerOrder_data() {
    QTest::addColumn<QString>("timers");
    QTest::addColumn<int>("advanceMs");
    QTest::addColumn<QString>("fired");

    QTest::newRow("periodic and single shot") << "A:100:p B:250:s" << 500 << "A@100 A@200 B@250 A@300 A@400 A@500";
    QTest::newRow("same time, start order") << "A:100:p B:100:p" << 200 << "A@100 B@100 A@200 B@200";
    QTest::newRow("start order, not name") << "B:100:s A:100:s" << 100 << "B@100 A@100";
    QTest::newRow("due at the target fires") << "A:300:s" << 300 << "A@300";
    // With the row above this fixes the boundary: a timer due at 300 fires when the clock reaches
    // 300, not at 299.
    QTest::newRow("not yet due") << "A:300:s" << 299 << "";
    QTest::newRow("zero interval") << "A:0:s" << 0 << "A@0";
  }

  void timerOrder() {
    QFETCH(QString, timers);
    QFETCH(int, advanceMs);
    TimerRig r;
    r.start(timers);
    r.clock.advanceMs(advanceMs);
    QTEST(r.fired(), "fired");
    // The clock ends on the target even when no timer is due there, as in the 299 ms row.
    QCOMPARE(r.clock.nowMs(), qint64(advanceMs));
  }

  // A callback that starts, stops or restarts timers: the changes count within the same advance.
  void callbacksChangeTimers() {
    TimerRig r;
    Timer& later = r.make(QStringLiteral("L"), 50, true);
    Timer& restarted = r.make(QStringLiteral("R"), 120, true);
    Timer& a = r.make(QStringLiteral("A"), 100, true);
    restarted.start();
    a.start();
    // Replaces the callback set by make(), so it has to write its own log entry.
    a.onTimeout = [&] {
      r.log << QStringLiteral("A@%1").arg(r.clock.nowMs());
      later.start();              // due at 150
      restarted.setInterval(10);  // running: restarts, due at 110
    };
    r.clock.advanceMs(200);
    // R was first due at 120; restarted at 100 with 10 ms it fires at 110, ahead of L at 100 + 50
    // = 150.
    QCOMPARE(r.fired(), QStringLiteral("A@100 R@110 L@150"));

    // Stopped by another callback at the instant it is due: it does not fire.
    TimerRig r2;
    Timer& x = r2.make(QStringLiteral("X"), 100, true);
    Timer& y = r2.make(QStringLiteral("Y"), 100, true);
    x.start();
    y.start();
    x.onTimeout = [&] {
      r2.log << QStringLiteral("X@%1").arg(r2.clock.nowMs());
      y.stop();
    };
    r2.clock.advanceMs(200);
    QCOMPARE(r2.fired(), QStringLiteral("X@100"));
    QVERIFY(!y.isActive());
  }

  void runUntil() {
    TimerRig r;
    r.start(QStringLiteral("T:100:p"));
    QVERIFY(r.clock.runUntil([&] { return r.log.size() == 3; }, 1000));
    QCOMPARE(r.clock.nowMs(), qint64(300));
    // The limit counts from the current time: 300 + 500 = 800, by which the 100 ms timer has fired
    // eight times.
    QVERIFY(!r.clock.runUntil([&] { return r.log.size() == 100; }, 500));
    QCOMPARE(r.clock.nowMs(), qint64(800));
    QCOMPARE(r.log.size(), 8);
  }

  void destroyedTimerNeverFires() {
    TimerRig r;
    r.start(QStringLiteral("A:100:s B:100:s"));
    r.timers.erase(QStringLiteral("A"));
    r.clock.advanceMs(100);
    QCOMPARE(r.fired(), QStringLiteral("B@100"));
  }

  void waitersResumeInOrder() {
    WaitList list;
    QStringList log;
    // Declared last, so the scope and its tasks go before the list and log they refer to.
    TaskScope scope;
    scope.spawn(waitOnce(list, log, QStringLiteral("a")));
    scope.spawn(waitOnce(list, log, QStringLiteral("b")));
    scope.spawn(noWait(log));
    // spawn() runs a task up to its first wait, so noWait() has already finished and only the two
    // waiters still count as running.
    QCOMPARE(log, QStringList{QStringLiteral("ran")});
    QCOMPARE(scope.running(), std::size_t(2));
    QVERIFY(list.resumeOne(5));
    QVERIFY(list.resumeOne(6));
    // Both waiters are gone, so there is nobody to resume and the call returns false.
    QVERIFY(!list.resumeOne(7));
    QCOMPARE(log, (QStringList{QStringLiteral("ran"), QStringLiteral("a=5"), QStringLiteral("b=6")}));
    QCOMPARE(scope.running(), std::size_t(0));
  }

  void parentResumesAfterChild() {
    WaitList list;
    QStringList log;
    TaskScope scope;
    scope.spawn(parentOf(list, log));
    QVERIFY(log.isEmpty());
    // One call finishes both: the child's end resumes the parent before resumeAll() returns.
    list.resumeAll(3);
    QCOMPARE(log, (QStringList{QStringLiteral("child=3"), QStringLiteral("parent")}));
    QCOMPARE(scope.running(), std::size_t(0));
  }

  // A waiter whose task is destroyed, directly or through its parent, leaves
  // the list and is never resumed, whichever of list and scope goes first.
  void cancelledWaiterNeverResumed_data() {
    QTest::addColumn<bool>("nested");
    QTest::addColumn<bool>("byDestructor");
    QTest::newRow("direct, cancelAll") << false << false;
    QTest::newRow("nested, cancelAll") << true << false;
    QTest::newRow("direct, scope destroyed") << false << true;
    QTest::newRow("nested, scope destroyed") << true << true;
  }

  void cancelledWaiterNeverResumed() {
    QFETCH(bool, nested);
    QFETCH(bool, byDestructor);
    WaitList list;
    QStringList log;
    // Held by pointer so that the destructor rows can end the scope while the list still exists.
    auto scope = std::make_unique<TaskScope>();
    scope->spawn(nested ? parentOf(list, log) : waitOnce(list, log, QStringLiteral("child")));
    QVERIFY(!list.empty());
    if (byDestructor)
      scope.reset();
    else
      scope->cancelAll();
    QVERIFY(list.empty());
    list.resumeAll(1);
    QVERIFY(!list.resumeOne(1));
    QVERIFY(log.isEmpty());
    if (scope) QCOMPARE(scope->running(), std::size_t(0));
  }

  void listDestroyedBeforeScope() {
    QStringList log;
    TaskScope scope;
    {
      WaitList list;
      scope.spawn(parentOf(list, log));
    }
    // The task still waits on a list that is already gone; cancelling it must cope with that, and
    // the list's end must not have resumed it.
    scope.cancelAll();
    QVERIFY(log.isEmpty());
  }

  // resumeAll wakes the waiters present when it is called: one that waits
  // again waits for the next call, one cancelled meanwhile is skipped.
  void resumeAllTakesPresentWaiters() {
    WaitList list;
    QStringList log;
    TaskScope scope;
    scope.spawn(waitRepeatedly(list, log, 3));
    list.resumeAll(7);
    QCOMPARE(log, QStringList{QStringLiteral("7")});
    // The task is waiting again, yet 7 was logged once: the new wait was not served by the call
    // that caused it.
    QVERIFY(!list.empty());
    list.resumeAll(8);
    QCOMPARE(log, (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
  }

  void resumeAllSkipsWaiterCancelledMeanwhile() {
    WaitList list;
    QStringList log;
    TaskScope victims;
    TaskScope scope;
    // Spawn order is the order in the list: the canceller has to stand before the victim, or the
    // victim would be resumed and logged first.
    scope.spawn(cancelOnWake(list, victims, log));
    victims.spawn(waitOnce(list, log, QStringLiteral("victim")));
    scope.spawn(waitOnce(list, log, QStringLiteral("last")));
    list.resumeAll(2);
    QCOMPARE(log, (QStringList{QStringLiteral("canceller"), QStringLiteral("last=2")}));
    QVERIFY(list.empty());
    QCOMPARE(victims.running(), std::size_t(0));
  }
};

QTEST_GUILESS_MAIN(TimingTest)
#include "tst_timing.moc"
