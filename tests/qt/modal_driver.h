// Drives the modal window a call is about to show: a timer on the GUI thread waits
// (bounded) for the window to come up as the active modal widget, then acts on it.
// A window that never comes up is a failure; one that the action leaves open is
// closed when the time is up, so no test can hang on a dialog.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

namespace ra_riz::qt::testing {

inline constexpr int kWaitMs = 5000;

template <typename W>
void whenModal(std::function<void(W*)> action) {
  auto* timer = new QTimer(qApp);
  auto* clock = new QElapsedTimer();
  clock->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, clock, action = std::move(action)] {
    auto* widget = qobject_cast<W*>(QApplication::activeModalWidget());
    const bool due = clock->elapsed() > kWaitMs;
    if (widget != nullptr && widget->isVisible() && !due) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      action(widget);
      return;
    }
    if (!due) return;
    timer->stop();
    timer->deleteLater();
    delete clock;
    ADD_FAILURE() << "no modal window of the expected kind came up";
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(0);
  });
  timer->start();
}

// Runs work on a second thread while the GUI thread keeps its event loop going,
// as a host's GUI thread does; bounded like every wait here.
inline void runOffGuiThread(const std::function<void()>& work) {
  std::atomic<bool> finished = false;
  std::thread worker([&] {
    work();
    finished = true;
  });
  QElapsedTimer clock;
  clock.start();
  while (!finished && clock.elapsed() < 2 * kWaitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_TRUE(finished) << "the worker did not finish";
  worker.join();
}

}  // namespace ra_riz::qt::testing
