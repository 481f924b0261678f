// Runs a test's body in a child process, so that what could hang, crash or change
// the process for good (a fork, a mount, dropping to another user) stays there.
#pragma once

#include <errno.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"

namespace ra_riz::testing {

inline constexpr uid_t kNobody = 65534;

// Writes all of text to fd, as far as it goes.
inline void writeAllTo(int fd, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + at, text.size() - at);
    if (wrote <= 0) break;
    at += static_cast<std::size_t>(wrote);
  }
}

// What fd gives until its other end is closed, or until the bound runs out
// (late is then set).
inline std::string readUntilClosed(int fd, int boundSeconds, bool& late) {
  using Clock = std::chrono::steady_clock;
  std::string text;
  const auto deadline = Clock::now() + std::chrono::seconds(boundSeconds);
  late = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{fd, POLLIN, 0};
    const int rc = left > 0 ? ::poll(&ready, 1, static_cast<int>(left)) : 0;
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) {
      late = true;
      return text;
    }
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// Runs body in a child process and gives back its report: empty when everything
// held, else what did not. A child that has not finished within the bound is
// killed, so a call that never returns fails the test instead of hanging it; a
// child that dies of a signal is reported as such. A report that starts with
// "skip: " asks the test to be skipped.
inline std::string inChild(const std::function<std::string()>& body, int boundSeconds = 60) {
  int report[2];
  if (::pipe(report) != 0) return "cannot make a pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "cannot fork";
  if (pid == 0) {
    ::close(report[0]);
    std::string text;
    try {
      text = body();
    } catch (const std::exception& e) {
      text = std::string("raised: ") + e.what();
    } catch (...) {
      text = "raised something else";
    }
    writeAllTo(report[1], text);
    ::_exit(0);
  }
  ::close(report[1]);
  bool late = false;
  std::string text = readUntilClosed(report[0], boundSeconds, late);
  ::close(report[0]);
  if (late) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (late) return "did not finish within " + std::to_string(boundSeconds) + " s";
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return text;
}

#define EXPECT_CHILD_OK(report)                               \
  do {                                                        \
    const std::string text_ = (report);                       \
    if (text_.rfind("skip: ", 0) == 0) GTEST_SKIP() << text_; \
    EXPECT_EQ(text_, "");                                     \
  } while (false)

// "number: description" of what call raised, or "no error".
inline std::string errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& e) {
    return std::to_string(e.number()) + ": " + toUtf8(e.description());
  }
  return "no error";
}

inline bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Empty when error is number 75 and names every part; else what is wrong.
inline std::string check75(const std::string& what, const std::string& error,
                           const std::vector<std::string>& parts) {
  if (error.rfind("75: ", 0) != 0) return what + ": want error 75, got " + error + "\n";
  for (const auto& part : parts) {
    if (!has(error, part)) return what + ": [" + error + "] does not say [" + part + "]\n";
  }
  return "";
}

// Drops to user nobody for good, as a child that must feel file modes does.
inline std::string becomeNobody() {
  if (::geteuid() != 0) return "";  // modes bind this user already
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
    return std::string("skip: cannot become nobody: ") + std::strerror(errno);
  }
  return "";
}

}  // namespace ra_riz::testing
