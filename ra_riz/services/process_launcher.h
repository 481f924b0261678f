/// @file
/// Starting programs without a shell, and watching them.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// A started program. Dropping the last handle of one that is still running hands it
/// to the one reaper thread, which waits for all such children on their process
/// descriptors, so no child is ever left a zombie.
class RA_RIZ_API ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  /// The program's process id.
  /// @return the process id
  virtual Long processId() const = 0;
  /// Whether the program still runs, from its process state (an exit code of 259
  /// means nothing special).
  /// @return true while it runs
  virtual bool running() = 0;
  /// The exit code once it has ended (0 when the kernel or the host reaped it first,
  /// as under SIGCHLD ignored).
  /// @return the exit code, or 0
  virtual int exitCode() const = 0;
  /// Waits at most this long for the end; true once the program has ended. The
  /// default asks running() with short naps in between.
  /// @param milliseconds the longest wait, in milliseconds; 0 only asks
  /// @return true when the program has ended
  virtual bool waitFor(int milliseconds);
};

/// Starts programs for the library; PosixProcessLauncher is the default.
class RA_RIZ_API ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  /// Starts the command line without waiting. Error 53 when the program cannot be
  /// started (not found, not executable, empty command line, a NUL character).
  /// @param commandLine the program and its arguments
  /// @return the started program
  /// @throws Error 53 (err::kFileNotFound) when the program cannot be started
  virtual std::unique_ptr<ChildProcess> start(const String& commandLine) = 0;
};

/// posix_spawnp of the command line split by shell-like quoting, with no shell:
/// blanks separate arguments; double quotes group (inside them \" and \\ escape);
/// single quotes group literally; a backslash outside quotes takes the next
/// character as it is. ; | & $() < > and the like are plain characters.
class RA_RIZ_API PosixProcessLauncher : public ProcessLauncher {
 public:
  std::unique_ptr<ChildProcess> start(const String& commandLine) override;
};

/// The splitting rule above; an unterminated quote runs to the end of the text.
/// @param commandLine the command line
/// @return the arguments in UTF-8, the program first
RA_RIZ_API std::vector<std::string> splitCommandLine(const String& commandLine);

}  // namespace ra_riz
