/*
 * Starts a program from a command line: splitCommandLine breaks the text into arguments, start
 * spawns the first as a program looked up on PATH, passing the rest and the current environment,
 * and PosixChild tracks the child by its process id. running polls without blocking and keeps the
 * exit code once the child is reaped; a child still unreaped when its handle goes is waited for on
 * a detached thread.
 */
#include "ra_riz/platform/process_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "ra_riz/platform/error.h"
#include "ra_riz/platform/utf.h"

// The process environment, declared here for posix_spawnp.
extern char** environ;

namespace ra_riz {
namespace {

class PosixChild : public ChildProcess {
 public:
  explicit PosixChild(pid_t pid) : pid_(pid) {}
  ~PosixChild() override {
    if (reaped_) return;
    // Still running: a detached thread waits for it, so it never lingers as a zombie.
    std::thread([pid = pid_] {
      int status = 0;
      // Retries only a wait cut short by a signal.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
  Long processId() const override { return static_cast<Long>(pid_); }
  bool running() override {
    if (reaped_) return false;
    int status = 0;
    pid_t r = 0;
    do {
      // With WNOHANG a result of 0 means the child is still running.
      r = waitpid(pid_, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return true;
    reaped_ = true;
    // A child ended by a signal reports 128 plus its number, 137 for signal 9; a failing waitpid
    // also ends tracking, with the exit code left at 0.
    if (r == pid_) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  int exitCode() const override { return exitCode_; }

 private:
  pid_t pid_;
  bool reaped_ = false;
  int exitCode_ = 0;
};

}  // namespace

// Shell-like splitting of the UTF-8 text: blanks separate, double quotes group and let a backslash
// escape only a quote or a backslash, single quotes take everything literally, and elsewhere a
// backslash takes the next byte. Pieces run together, so a"b c"d is one argument, ab cd, and ""
// alone gives an empty argument; a quote left open runs to the end.
std::vector<std::string> splitCommandLine(const String& commandLine) {
  const std::string text = toUtf8(commandLine);
  std::vector<std::string> args;
  std::string current;
  bool inWord = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // Clearing after the move leaves current reusable for the next word.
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
  const auto args = splitCommandLine(commandLine);
  // An empty or all-blank command line starts nothing.
  if (args.empty()) throw Error(err::kFileNotFound, u"fShellAndWait");
  // exec ends every argument at a NUL: "ls\0x" would start ls.
  for (const auto& a : args) {
    if (a.find('\0') != std::string::npos) {
      throw Error(err::kFileNotFound, fromUtf8(args[0]),
                  u"A command line cannot hold a NUL character");
    }
  }
  std::vector<char*> argv;
  // The pointers into args stay valid for the spawn, since args outlives argv.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // No file actions or attributes; any failure to spawn is reported as file not found.
  const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    throw Error(err::kFileNotFound, fromUtf8(args[0]));
  }
  return std::make_unique<PosixChild>(pid);
}

}  // namespace ra_riz
