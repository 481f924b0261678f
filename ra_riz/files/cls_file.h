/// @file
/// clsFile: owns one numbered sequential file. IFileReader and IFileWriter: what a
/// host component implements to read or write a file by its number; the library's
/// own bodies do nothing, and the library never calls them.
#pragma once

#include <memory>
#include "ra_riz/model/live_objects.h"

#include "ra_riz/frame/language_follower.h"
#include "ra_riz/model/dispatch.h"

namespace ra_riz {

class clsFile : public Dispatch {
 public:
  /// Creation sets up the thread's messages and follows the runtime's language.
  static std::shared_ptr<clsFile> create();
  static std::shared_ptr<clsFile> global();

  /// The number of the file this object opened or tried to open last; 0 before.
  Integer FileNr() const { return FileNr_; }
  void FileNr(Integer value) { FileNr_ = value; }
  Long lDebugId() const { return 0; }
  void TearDown() {}

  /// Opens the file under a new number, for reading when bInput, else for writing
  /// (created or emptied). Already open: true at once, nothing changes. A failure
  /// shows the "file open error" box with the path (style 48) and gives false; so
  /// does input from anything but a regular file. Opening never waits on a FIFO.
  Boolean OpenIt(const String& sInpFileName, Boolean bInput = false);
  /// Closes the open file; does nothing when none is open. Destruction does not close.
  /// Data that could not be written out raises 61 (disk full) or 57, after closing.
  void CloseIt();

  String typeName() const override { return u"clsFile"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  struct Key {};

 public:
  explicit clsFile(Key);

 private:
  static frame::LanguageFollower startUp();

  Integer FileNr_ = 0;
  String fileName_;
  bool open_ = false;
  frame::LanguageFollower language_;
};

class IFileReader : public Dispatch {
 public:
  static std::shared_ptr<IFileReader> create() { return makeCounted<IFileReader>(); }
  virtual void ReadHandle(Integer FileNr, String* HeaderCommand = nullptr,
                          Long* HeaderExVersion = nullptr);
  String typeName() const override { return u"IFileReader"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;
};

class IFileWriter : public Dispatch {
 public:
  static std::shared_ptr<IFileWriter> create() { return makeCounted<IFileWriter>(); }
  virtual void WriteHandle(Integer FileNr, Variant HeaderCommand = Missing{},
                           Variant FileDataVersion = Missing{});
  String typeName() const override { return u"IFileWriter"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;
};

}  // namespace ra_riz
