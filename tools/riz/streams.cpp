#include "tools/riz/streams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <iostream>
#include <new>
#include <system_error>

namespace riz {
namespace {

// The temporary a signal must remove: a fixed buffer, as a handler may not
// allocate. riz writes one file at a time.
char gTemp[PATH_MAX + 1];
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[std::size(kSignals)];

extern "C" void removeTempAndDie(int signal) {
  if (gTemp[0] != '\0') ::unlink(gTemp);
  // Dies of the same signal, so the shell sees how the command ended.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void guardTemp(const std::string& path) {
  if (path.size() >= sizeof gTemp) return;  // the kernel takes no such name anyway
  std::memcpy(gTemp, path.c_str(), path.size() + 1);
  struct sigaction action {};
  action.sa_handler = removeTempAndDie;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], &action, &gPrevious[i]);
    // A signal riz was started to ignore (nohup, a background job) stays ignored.
    if (gPrevious[i].sa_handler == SIG_IGN) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  }
}

void unguardTemp() {
  gTemp[0] = '\0';
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  }
}

// The signals held off while the temporary becomes the file: one that comes then
// ends riz after the rename, with the new file whole in place.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int s : kSignals) sigaddset(&held, s);
    ::sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_{};
};

void sayCannotWrite(const std::string& path, int error) {
  std::cerr << "riz: cannot write " << path << ": " << std::strerror(error) << '\n';
}

}  // namespace

Output::Output(const std::string& path) : path_(path) {
  if (path.empty() || path == "-") {
    stream_ = stdout;
    return;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    // A terminal, /dev/null or a FIFO has no content to keep: it is written as it is.
    stream_ = std::fopen(path.c_str(), "wbe");
    if (stream_ == nullptr) {
      sayCannotWrite(path, errno);
      throw Failed{};
    }
    return;
  }
  try {
    replacement_ = std::make_unique<ra_riz::files::FileReplacement>(path);
  } catch (const std::system_error& e) {
    sayCannotWrite(path, e.code().value());
    throw Failed{};
  }
  guardTemp(replacement_->tempPath());
  const int fd = ::fcntl(replacement_->fd(), F_DUPFD_CLOEXEC, 0);
  stream_ = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    replacement_.reset();
    unguardTemp();
    sayCannotWrite(path, error);
    throw Failed{};
  }
  static_cast<void>(std::setvbuf(stream_, nullptr, _IOFBF, std::size_t{1} << 16));
}

Output::~Output() {
  if (stream_ != nullptr && stream_ != stdout) std::fclose(stream_);
  if (replacement_) {
    replacement_.reset();
    unguardTemp();
  }
}

bool Output::write(std::string_view data) {
  if (error_ != 0) return false;
  if (::fwrite_unlocked(data.data(), 1, data.size(), stream_) == data.size()) return true;
  error_ = errno != 0 ? errno : EIO;
  return false;
}

bool Output::finish() {
  if (stream_ == stdout) return error_ == 0;
  if (std::fflush(stream_) != 0 && error_ == 0) error_ = errno;
  if (std::fclose(stream_) != 0 && error_ == 0) error_ = errno;
  stream_ = nullptr;
  if (replacement_) {
    if (error_ == 0) {
      const SignalsHeld held;
      try {
        replacement_->commit();
      } catch (const std::system_error& e) {
        error_ = e.code().value();
      }
      replacement_.reset();
      unguardTemp();
    } else {
      replacement_.reset();
      unguardTemp();
    }
  }
  if (error_ != 0) sayCannotWrite(path_, error_);
  return error_ == 0;
}

bool LineInput::next(std::string_view& line) {
  for (std::size_t searched = begin_;;) {
    const void* feed = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
    if (feed != nullptr) {
      const std::size_t at = static_cast<const char*>(feed) - buffer_.data();
      line = std::string_view(buffer_.data() + begin_, at - begin_);
      begin_ = at + 1;
      ++lines_;
      return true;
    }
    if (atEnd_) {
      if (begin_ == end_) return false;
      // A last line without its line feed.
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      ++lines_;
      return true;
    }
    searched = end_ - begin_;
    if (!fill()) return false;
  }
}

bool LineInput::fill() {
  // Keeps the start of an unfinished line; a line longer than the buffer grows it.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) {
    try {
      buffer_.resize(buffer_.size() * 2);
    } catch (const std::bad_alloc&) {
      // A line too long for the memory allowed cannot be read: the batch stops there.
      failed_ = true;
      return false;
    }
  }
  // Whoever writes riz's input may be waiting for the answers so far: they go out
  // before riz waits, and only then.
  pollfd ready{STDIN_FILENO, POLLIN, 0};
  if (::poll(&ready, 1, 0) != 1) std::fflush(stdout);
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer_.data() + end_, buffer_.size() - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    atEnd_ = true;
    failed_ = n < 0;
    return !failed_;
  }
}

void bufferStandardOutput() {
  if (::isatty(STDOUT_FILENO) == 0) {
    static_cast<void>(std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{1} << 16));
  }
  // Reading standard input would flush std::cout at every line: LineInput flushes
  // only before it waits.
  std::cin.tie(nullptr);
}

}  // namespace riz
