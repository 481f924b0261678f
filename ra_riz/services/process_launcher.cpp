#include "ra_riz/services/process_launcher.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX's sigaction is here
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"

extern char** environ;

namespace ra_riz {
namespace {

constexpr std::chrono::milliseconds kLongestNap(20);
constexpr auto kWaitByProcessFd = static_cast<idtype_t>(3);  // P_PIDFD, Linux 5.4

// 128 + the signal for a program ended by one, as shells report it.
int exitCodeOf(const siginfo_t& info) {
  return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

// Takes the ended child's status if it is still there to take. True once the child
// is gone: reaped here, or already by the kernel (SIGCHLD ignored) or by the host.
bool reap(pid_t pid, int pidfd, int* exitCode) {
  siginfo_t info{};
  int rc = 0;
  do {
    rc = pidfd >= 0 ? ::waitid(kWaitByProcessFd, static_cast<id_t>(pidfd), &info, WEXITED | WNOHANG)
                    : ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return errno == ECHILD;  // nothing left to wait for
  if (info.si_pid == 0) return false;  // still running
  if (exitCode != nullptr) *exitCode = exitCodeOf(info);
  return true;
}

// One thread waits for every child whose handle was dropped while it still ran,
// on their process descriptors, so no child is left a zombie. If the thread cannot
// be started, the children wait in the list, and every start sweeps it first.
class Reaper {
 public:
  static Reaper& instance() {
    static auto* reaper = new Reaper;  // lives as long as the threads that use it
    return *reaper;
  }

  void adopt(pid_t pid, int pidfd) noexcept {
    std::lock_guard lock(mutex_);
    try {
      orphans_.push_back({pid, pidfd});
    } catch (...) {
      // No memory for the list: waiting here is the only way left not to leak it.
      if (pidfd >= 0) ::close(pidfd);
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return;
    }
    if (!started_) {
      try {
        std::thread([this] { run(); }).detach();
        started_ = true;
      } catch (...) {
        // No thread now (under a task limit a thread is a task too): the sweep
        // before every start takes over, and the child may have ended already.
        sweepLocked();
      }
    }
    // A failed write means the counter is already full: the thread wakes anyway.
    const std::uint64_t one = 1;
    if (wake_ >= 0 && ::write(wake_, &one, sizeof one) < 0) return;
  }

  // Reaps the orphans that have ended; never waits.
  void sweep() noexcept {
    std::lock_guard lock(mutex_);
    sweepLocked();
  }

 private:
  struct Orphan {
    pid_t pid;
    int pidfd;  // -1 where the kernel gave none
  };

  Reaper() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // A host that forks gets a copy without the thread, holding its parent's
    // children and wake-up counter: the child starts its own from scratch.
    ::pthread_atfork([] { instance().mutex_.lock(); }, [] { instance().mutex_.unlock(); },
                     [] { instance().startAfresh(); });
  }

  void startAfresh() noexcept {
    for (const Orphan& o : orphans_) {
      if (o.pidfd >= 0) ::close(o.pidfd);
    }
    orphans_.clear();
    started_ = false;
    if (wake_ >= 0) ::close(wake_);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    mutex_.unlock();
  }

  void sweepLocked() noexcept {
    std::erase_if(orphans_, [](const Orphan& o) {
      if (!reap(o.pid, o.pidfd, nullptr)) return false;
      if (o.pidfd >= 0) ::close(o.pidfd);
      return true;
    });
  }

  [[noreturn]] void run() {
    std::vector<pollfd> fds;
    for (;;) {
      bool pidOnly = false;
      {
        std::lock_guard lock(mutex_);
        sweepLocked();
        fds.clear();
        if (wake_ >= 0) fds.push_back({wake_, POLLIN, 0});
        for (const Orphan& o : orphans_) {
          if (o.pidfd >= 0) {
            fds.push_back({o.pidfd, POLLIN, 0});
          } else {
            pidOnly = true;
          }
        }
      }
      // Without a wake-up descriptor or a process descriptor, look again now and then.
      const int timeout = pidOnly || wake_ < 0 ? 100 : -1;
      if (::poll(fds.data(), fds.size(), timeout) > 0 && wake_ >= 0 && fds[0].revents != 0) {
        std::uint64_t count = 0;
        if (::read(wake_, &count, sizeof count) < 0) continue;  // drained meanwhile
      }
    }
  }

  std::mutex mutex_;
  std::vector<Orphan> orphans_;
  bool started_ = false;
  int wake_;
};

class PosixChild : public ChildProcess {
 public:
  PosixChild(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
  ~PosixChild() override {
    if (reaped_) {
      if (pidfd_ >= 0) ::close(pidfd_);
      return;
    }
    Reaper::instance().adopt(pid_, pidfd_);
  }
  Long processId() const override { return static_cast<Long>(pid_); }
  bool running() override {
    if (!reaped_) reaped_ = reap(pid_, pidfd_, &exitCode_);
    return !reaped_;
  }
  bool waitFor(int milliseconds) override {
    if (reaped_ || pidfd_ < 0) return ChildProcess::waitFor(milliseconds);
    // The descriptor turns readable when the program ends, whoever reaps it.
    pollfd fd{pidfd_, POLLIN, 0};
    while (::poll(&fd, 1, milliseconds) < 0 && errno == EINTR) {
    }
    return !running();
  }
  int exitCode() const override { return exitCode_; }

 private:
  pid_t pid_;
  int pidfd_;
  bool reaped_ = false;
  int exitCode_ = 0;
};

}  // namespace

bool ChildProcess::waitFor(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
  // Short naps first: most programs end quickly.
  for (auto nap = std::chrono::milliseconds(1);; nap = std::min(nap * 2, kLongestNap)) {
    if (!running()) return true;
    const auto now = Clock::now();
    if (now >= until) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(nap, until - now));
  }
}

std::vector<std::string> splitCommandLine(const String& commandLine) {
  const std::string text = toUtf8(commandLine);
  std::vector<std::string> args;
  std::string current;
  bool inWord = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) args.push_back(std::move(current)), current.clear();
      inWord = false;
    } else if (c == '"') {
      inWord = true;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
          ++i;
        }
        current += text[i];
      }
    } else if (c == '\'') {
      inWord = true;
      for (++i; i < text.size() && text[i] != '\''; ++i) current += text[i];
    } else if (c == '\\' && i + 1 < text.size()) {
      inWord = true;
      current += text[++i];
    } else {
      inWord = true;
      current += c;
    }
  }
  if (inWord) args.push_back(std::move(current));
  return args;
}

std::unique_ptr<ChildProcess> PosixProcessLauncher::start(const String& commandLine) {
  // UTF-8 has no form for a lone surrogate: the program would get other text.
  if (hasLoneSurrogate(commandLine)) {
    throw Error(err::kFileNotFound, u"fShellAndWait",
                u"A command line cannot hold a lone surrogate code unit");
  }
  const auto args = splitCommandLine(commandLine);
  if (args.empty()) throw Error(err::kFileNotFound, u"fShellAndWait");
  // exec ends every argument at a NUL: "ls\0x" would start ls.
  for (const auto& a : args) {
    if (a.find('\0') != std::string::npos) {
      throw Error(err::kFileNotFound, fromUtf8(args[0]),
                  u"A command line cannot hold a NUL character");
    }
  }
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A program starts as from a fresh shell, not with the host thread's blocked
  // signals or the host's ignored ones (a host ignoring SIGPIPE is common).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // Children whose handles were dropped and that have ended, where no reaper thread
  // could be started: under a task limit their zombies would take the room this
  // start needs.
  Reaper::instance().sweep();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    throw Error(err::kFileNotFound, fromUtf8(args[0]));
  }
  // Without a process descriptor (an old kernel) the child is watched by its id.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  return std::make_unique<PosixChild>(pid, pidfd);
}

}  // namespace ra_riz
