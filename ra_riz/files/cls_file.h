/// @file
/// clsFile: owns one numbered sequential file. IFileReader and IFileWriter: what a
/// host component implements to read or write a file by its number; the library's
/// own bodies do nothing, and the library never calls them.
#pragma once

#include <memory>
#include "ra_riz/model/export.h"
#include "ra_riz/model/live_objects.h"

#include "ra_riz/frame/language_follower.h"
#include "ra_riz/model/dispatch.h"

namespace ra_riz {

/// One numbered sequential file, opened and closed through the platform's file table.
class RA_RIZ_API clsFile : public Dispatch {
 public:
  /// Creation sets up the thread's messages and follows the runtime's language.
  /// @return the object
  static std::shared_ptr<clsFile> create();
  /// The thread's implicit instance, made on first use.
  /// @return the thread's object
  static std::shared_ptr<clsFile> global();

  /// The number of the file this object opened or tried to open last; 0 before.
  /// @return the file number
  Integer FileNr() const { return FileNr_; }
  /// Stores the number only: an open file stays open under its old number, and
  /// CloseIt then closes the number stored here.
  /// @param value the file number
  void FileNr(Integer value) { FileNr_ = value; }
  /// Always 0.
  /// @return 0
  Long lDebugId() const { return 0; }
  /// Does nothing; the object stays usable and an open file stays open.
  void TearDown() {}

  /// Opens the file under a new number, for reading when bInput, else for writing
  /// (created or emptied). Already open: true at once, nothing changes. A failure
  /// shows the "file open error" box with the path (style 48) and gives false; so
  /// does input from anything but a regular file. Opening never waits on a FIFO.
  /// @param sInpFileName the file's path
  /// @param bInput true to read, false to write
  /// @return true when the file is open
  Boolean OpenIt(const String& sInpFileName, Boolean bInput = false);
  /// Closes the open file; does nothing when none is open. Destruction does not close.
  /// Data that could not be written out raises 61 (disk full) or 57, after closing.
  /// @throws Error 61 (err::kDiskFull) or 57 (err::kDeviceIoError) when data could not
  /// be written out
  void CloseIt();

  String typeName() const override { return u"clsFile"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  struct Key {};

 public:
  /// For create() only: Key is private, so that every object is counted.
  explicit clsFile(Key);

 private:
  static frame::LanguageFollower startUp();

  Integer FileNr_ = 0;
  String fileName_;
  bool open_ = false;
  frame::LanguageFollower language_;
};

/// What a host component implements to read a file by its number.
class RA_RIZ_API IFileReader : public Dispatch {
 public:
  /// A new object whose ReadHandle does nothing.
  /// @return the object
  static std::shared_ptr<IFileReader> create() { return makeCounted<IFileReader>(); }
  /// A host's override reads the open file FileNr and may give back its header
  /// command and version; this body does nothing and leaves the outputs alone.
  /// @param FileNr the open file's number
  /// @param[out] HeaderCommand the header's command, when asked for
  /// @param[out] HeaderExVersion the header's version, when asked for
  virtual void ReadHandle(Integer FileNr, String* HeaderCommand = nullptr,
                          Long* HeaderExVersion = nullptr);
  String typeName() const override { return u"IFileReader"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;
};

/// What a host component implements to write a file by its number.
class RA_RIZ_API IFileWriter : public Dispatch {
 public:
  /// A new object whose WriteHandle does nothing.
  /// @return the object
  static std::shared_ptr<IFileWriter> create() { return makeCounted<IFileWriter>(); }
  /// A host's override writes to the open file FileNr, with an optional header
  /// command and data version; this body does nothing.
  /// @param FileNr the open file's number
  /// @param HeaderCommand the header's command; Missing for none
  /// @param FileDataVersion the data's version; Missing for none
  virtual void WriteHandle(Integer FileNr, Variant HeaderCommand = Missing{},
                           Variant FileDataVersion = Missing{});
  String typeName() const override { return u"IFileWriter"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;
};

}  // namespace ra_riz
