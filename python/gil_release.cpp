// The library's waits (a modal box, a dialog, a child process) without the GIL, so
// that other Python threads run meanwhile.
#include "python/string_caster.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <type_traits>

#include "ra_riz/ra_riz.h"

namespace ra_riz::python {

namespace py = pybind11;

namespace {

// Lets other Python threads run for a scope; a thread that does not hold the GIL
// (one the host started in C++) has nothing to release.
class ReleasedGil {
 public:
  ReleasedGil() {
    if (Py_IsInitialized() && PyGILState_Check()) saved_ = PyEval_SaveThread();
  }
  ~ReleasedGil() {
    if (saved_ != nullptr) PyEval_RestoreThread(saved_);
  }
  ReleasedGil(const ReleasedGil&) = delete;
  ReleasedGil& operator=(const ReleasedGil&) = delete;

 private:
  PyThreadState* saved_ = nullptr;
};

// Runs Python's signal handlers once a wait gives the GIL back, as time.sleep does:
// Ctrl-C raises KeyboardInterrupt there and unwinds through the library as a C++
// exception. Only the main thread runs handlers; elsewhere this does nothing.
void checkSignals() {
  if (!Py_IsInitialized() || !PyGILState_Check()) return;
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

// Each service interface with every member pure again, defaults included: a
// wrapper derived from one of these must forward each member itself, so a member
// it forgot cannot answer with the interface's default behind the host's backend.
// A member added to an interface without a default leaves the wrapper abstract;
// one added with a default must be listed here, beside its siblings.
class EveryUserInterfaceMember : public UserInterface {
 public:
  Long msgBox(const String& prompt, Long style, const String& title) override = 0;
  void beep() override = 0;
  void doEvents() override = 0;
  void unloadForm(const Object& form) override = 0;
  void runCheckAllBox(dialogs::CheckAllBox& box) override = 0;
};

class EveryCommonDialogsMember : public CommonDialogs {
 public:
  FileDialogReply fileDialog(const FileDialogRequest& request) override = 0;
  ColorDialogReply colorDialog(const ColorDialogRequest& request) override = 0;
  FontDialogReply fontDialog(const FontDialogRequest& request) override = 0;
  PrintDialogReply printDialog(const PrintDialogRequest& request) override = 0;
  PageSetupReply pageSetupDialog(const PageSetupRequest& request) override = 0;
  Long fileTitle(const String& file, String& buffer, Long bufferSize) override = 0;
  Long sysColor(Long index) override = 0;
  Long defaultPrinterDC() override = 0;
};

class EveryChildProcessMember : public ChildProcess {
 public:
  Long processId() const override = 0;
  bool running() override = 0;
  int exitCode() const override = 0;
  bool waitFor(int milliseconds) override = 0;
};

class EveryProcessLauncherMember : public ProcessLauncher {
 public:
  std::unique_ptr<ChildProcess> start(const String& commandLine) override = 0;
};

// The services the library waits in (a modal box, a dialog, a child process),
// wrapped so that other Python threads run meanwhile, and so that Ctrl-C during
// the wait reaches Python when it ends (a terminal box ends when its read is
// interrupted). Callbacks into Python take the GIL again (HostObject::forward;
// PyQt's slots do the same).
class ReleasingUserInterface final : public EveryUserInterfaceMember {
 public:
  explicit ReleasingUserInterface(std::shared_ptr<UserInterface> inner)
      : inner_(std::move(inner)) {}
  Long msgBox(const String& prompt, Long style, const String& title) override {
    Long answer = 0;
    {
      ReleasedGil released;
      answer = inner_->msgBox(prompt, style, title);
    }
    checkSignals();
    return answer;
  }
  void beep() override { inner_->beep(); }
  void doEvents() override {
    {
      ReleasedGil released;
      inner_->doEvents();
    }
    checkSignals();
  }
  void unloadForm(const Object& form) override { inner_->unloadForm(form); }
  void runCheckAllBox(dialogs::CheckAllBox& box) override {
    {
      ReleasedGil released;
      inner_->runCheckAllBox(box);
    }
    checkSignals();
  }
  const std::shared_ptr<UserInterface>& inner() const { return inner_; }

 private:
  std::shared_ptr<UserInterface> inner_;
};

class ReleasingDialogs final : public EveryCommonDialogsMember {
 public:
  explicit ReleasingDialogs(std::shared_ptr<CommonDialogs> inner) : inner_(std::move(inner)) {}
  FileDialogReply fileDialog(const FileDialogRequest& request) override {
    ReleasedGil released;
    return inner_->fileDialog(request);
  }
  ColorDialogReply colorDialog(const ColorDialogRequest& request) override {
    ReleasedGil released;
    return inner_->colorDialog(request);
  }
  FontDialogReply fontDialog(const FontDialogRequest& request) override {
    ReleasedGil released;
    return inner_->fontDialog(request);
  }
  PrintDialogReply printDialog(const PrintDialogRequest& request) override {
    ReleasedGil released;
    return inner_->printDialog(request);
  }
  PageSetupReply pageSetupDialog(const PageSetupRequest& request) override {
    ReleasedGil released;
    return inner_->pageSetupDialog(request);
  }
  Long fileTitle(const String& file, String& buffer, Long bufferSize) override {
    return inner_->fileTitle(file, buffer, bufferSize);
  }
  Long sysColor(Long index) override { return inner_->sysColor(index); }
  Long defaultPrinterDC() override { return inner_->defaultPrinterDC(); }

 private:
  std::shared_ptr<CommonDialogs> inner_;
};

class ReleasingChild final : public EveryChildProcessMember {
 public:
  explicit ReleasingChild(std::unique_ptr<ChildProcess> inner) : inner_(std::move(inner)) {}
  Long processId() const override { return inner_->processId(); }
  bool running() override { return inner_->running(); }
  int exitCode() const override { return inner_->exitCode(); }
  // In slices, with Python's signals looked at between them: an interrupted wait
  // leaves the program running (its handle, dropped, still reaps it later).
  bool waitFor(int milliseconds) override {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      const int slice = static_cast<int>(std::clamp<long long>(left.count(), 0, kSliceMs));
      bool ended = false;
      {
        ReleasedGil released;
        ended = inner_->waitFor(slice);
      }
      checkSignals();
      if (ended || slice < kSliceMs) return ended;
    }
  }

 private:
  static constexpr int kSliceMs = 100;
  std::unique_ptr<ChildProcess> inner_;
};

class ReleasingLauncher final : public EveryProcessLauncherMember {
 public:
  explicit ReleasingLauncher(std::shared_ptr<ProcessLauncher> inner) : inner_(std::move(inner)) {}
  std::unique_ptr<ChildProcess> start(const String& commandLine) override {
    return std::make_unique<ReleasingChild>(inner_->start(commandLine));
  }

 private:
  std::shared_ptr<ProcessLauncher> inner_;
};

// Made, so never abstract: a member an interface gained stops the build here.
static_assert(!std::is_abstract_v<ReleasingUserInterface>);
static_assert(!std::is_abstract_v<ReleasingDialogs>);
static_assert(!std::is_abstract_v<ReleasingChild>);
static_assert(!std::is_abstract_v<ReleasingLauncher>);

// Wraps whichever backends are installed now; a service already wrapped is left.
void releaseTheGilInWaits() {
  auto ui = platform::userInterface();
  if (!dynamic_cast<ReleasingUserInterface*>(ui.get())) {
    platform::install(
        std::shared_ptr<UserInterface>(std::make_shared<ReleasingUserInterface>(std::move(ui))));
  }
  auto dialogs = platform::commonDialogs();
  if (!dynamic_cast<ReleasingDialogs*>(dialogs.get())) {
    platform::install(
        std::shared_ptr<CommonDialogs>(std::make_shared<ReleasingDialogs>(std::move(dialogs))));
  }
  auto launcher = platform::processLauncher();
  if (!dynamic_cast<ReleasingLauncher*>(launcher.get())) {
    platform::install(
        std::shared_ptr<ProcessLauncher>(std::make_shared<ReleasingLauncher>(std::move(launcher))));
  }
}

}  // namespace

void init_gil_release(py::module_& m) {
  // ra_riz.use_qt() (the package's __init__.py) installs the Qt backend through
  // ra_riz._qt5 or ra_riz._qt6, then this: the library's waits give up the GIL.
  m.def("_release_the_gil_in_waits", [] { releaseTheGilInWaits(); });
  releaseTheGilInWaits();
}

}  // namespace ra_riz::python
