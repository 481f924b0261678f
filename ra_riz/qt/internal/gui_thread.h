/// @file
/// Qt widgets belong to the GUI thread. Every widget access of the backend goes
/// through onGuiThread: on the GUI thread it runs at once; from any other thread it
/// is queued to the GUI thread and the caller waits for it, so the answer (or the
/// error) comes back to the calling thread as if the call had run there.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "ra_riz/model/error.h"

namespace ra_riz::qt {

/// Whether the caller runs on the GUI thread; false while there is no application.
/// @return true on the GUI thread
inline bool isGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

/// Runs f on the GUI thread, as described above, and returns what it returns. Error
/// 440 without an application.
/// @tparam F a callable without arguments
/// @param f the work; its errors reach the caller
/// @return what f returns
/// @throws Error 440 (err::kAutomationError) without an application; what f throws
template <typename F>
auto onGuiThread(F&& f) -> std::invoke_result_t<F&> {
  using R = std::invoke_result_t<F&>;
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application there is no GUI thread to carry the call to.
  if (app == nullptr) throw Error(err::kAutomationError, u"ra_riz_qt", u"No QApplication");
  if (QThread::currentThread() == app->thread()) return f();
  std::exception_ptr failure;
  if constexpr (std::is_void_v<R>) {
    QMetaObject::invokeMethod(
        app,
        [&] {
          try {
            f();
          } catch (...) {
            failure = std::current_exception();
          }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
  } else {
    std::optional<R> result;
    QMetaObject::invokeMethod(
        app,
        [&] {
          try {
            result.emplace(f());
          } catch (...) {
            failure = std::current_exception();
          }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
  }
}

}  // namespace ra_riz::qt
