/// @file
/// The per-user settings store: text values under (application, section, key).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

namespace sqlite {
class Store;
}

/// Application, section, key and value are kept exactly, unit for unit.
class RA_RIZ_API SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  /// Stores the value under (application, section, key), replacing any there.
  /// @param application, section, key where the value goes, any 16-bit units
  /// @param value the value, any 16-bit units
  /// @throws Error 75 (err::kPathFileAccessError) when the store cannot be written
  virtual void save(const String& application, const String& section, const String& key,
                    const String& value) = 0;
  /// The stored text, or defaultValue when there is none.
  /// @param application, section, key where the value is, any 16-bit units
  /// @param defaultValue what is given when there is none
  /// @return the value
  /// @throws Error 75 (err::kPathFileAccessError) when the store cannot be read
  virtual String read(const String& application, const String& section, const String& key,
                      const String& defaultValue) = 0;
  /// Every key of a section with its value, ordered by key.
  /// @param application, section the section, any 16-bit units
  /// @return the keys and values
  /// @throws Error 75 (err::kPathFileAccessError) when the store cannot be read
  virtual std::vector<std::pair<String, String>> list(const String& application,
                                                      const String& section) = 0;
};

/// One SQLite database per user: $RA_RIZ_SETTINGS, else
/// $XDG_CONFIG_HOME/ra_riz/settings.sqlite3, else $HOME/.config/ra_riz/settings.sqlite3;
/// with HOME unset, empty or relative, the home folder is the user's entry in the
/// password database, and with none there defaultPath raises error 76 rather than
/// fall back to the working folder. Reading (read, list) a store that has no file
/// yet makes nothing, neither folder nor file; the first save creates both.
///
/// Another user who can write in the store's folder could swap the file or its
/// journals for links to files of their own, so the folder that holds the file must
/// belong to this user and be writable by no one else (error 75 names the folder
/// otherwise). Folders the store creates are user-only (0700); existing ones, like
/// ~/.config, are used as they are. The file is never reached through a symbolic
/// link and must be a regular file (not a pipe, a device or a folder); the store
/// creates it 0600, and SQLite gives the -wal and -shm files the same mode.
///
/// The WAL journal lets several processes of the user write at once; each write is
/// one transaction; values travel only through prepared statements. Values read are
/// kept in the process (at most kCacheBytes of them) and served again while no
/// commit has happened since, by this process or any other, so a read sees every
/// value committed before it began, and a writer killed mid-write leaves no reader
/// with an old value. Nothing is written into a file before the first save (an
/// absent one is created empty), so a file the user may read but not write (its
/// mode, a read-only file system, a folder it may not write when the journal is not
/// there) is read as usual, and every write to it raises error 75 saying it is
/// read-only; a file made writable again is written again by the same store. A full
/// disk raises 75 saying so.
///
/// A save returns only once the value is in the file the path names and will be
/// read by any process that opens it later, also after this process has ended:
/// - in a child of fork() the store opens the file afresh at its first call and
///   never touches what it inherited (a fork waits while another thread is inside
///   a call);
/// - closing another descriptor of the file in the process (fbCopyFile of the
///   store, clsFile) costs the store nothing;
/// - a file moved, deleted or replaced while the store is open is noticed at the
///   next save or listing, or read the cache cannot serve: the store reopens what
///   the path names then (creating it if it is gone), and a save that met such a
///   change while it ran is made again there;
/// - a file read through a read-only view is looked at again on every read, so
///   that what a writer elsewhere saves is read next.
/// The path is made absolute when the store is made, and is never read as a URI.
///
/// While another process holds the file locked, each call waits for it for at most
/// busyWait in all (kBusyWait unless given), measured by the clock, then raises
/// error 75 saying the store is busy.
///
/// Every String comes back unit for unit, NULs and lone surrogates included. Text
/// that SQLite's UTF-8 keeps unchanged (no lone surrogate, no U+FFFE or U+FFFF, no
/// U+FEFF first) is a TEXT column as it always was; any other is a BLOB of its
/// UTF-16LE bytes, and a lookup encodes its address the same way, so a key always
/// finds what it wrote. `list` orders by key code unit by code unit, as Strings
/// compare, whichever way each key is kept.
///
/// The store's own files carry kApplicationId in SQLite's application id and format
/// 1 in its user_version, both written when the store creates its table. A file is
/// taken only when it is marked so, is empty (or a database with nothing in it,
/// which becomes a new store at the first save), or is a store of the first format
/// (user_version 1 and only the settings table, exactly as that version made it),
/// which is marked at its first save. A store marked by a later format, a marked
/// store whose tables were changed, any other database, and a file that is not a
/// readable store (every page is checked when it is opened) are never reset or
/// written: every call then raises error 75 naming the file and the reason, and no
/// journal is left. Opened on first use; safe to share between threads.
class RA_RIZ_API SqliteSettingsStore : public SettingsStore {
 public:
  /// How long a call waits for another process's lock, in all.
  static constexpr std::chrono::milliseconds kBusyWait{10000};
  /// At most this many bytes of values read are kept in the process.
  static constexpr std::size_t kCacheBytes = std::size_t{1} << 20;

  /// A store in the file at path (relative to the working folder as it is now),
  /// opened at the first call. Without a path, defaultPath() chooses it, and may
  /// raise error 76 here.
  /// @param path the file's path, UTF-8
  /// @param busyWait the longest wait for another process's lock, in milliseconds
  /// @throws Error 76 (err::kPathNotFound) from defaultPath()
  explicit SqliteSettingsStore(const std::string& path = defaultPath(),
                               std::chrono::milliseconds busyWait = kBusyWait);
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  /// "RAZS" (RA_Riz settings), in the database header.
  static constexpr int kApplicationId = 0x52415A53;

  /// The file chosen by the rules above; error 76 when there is no home folder.
  /// @return the path, UTF-8
  /// @throws Error 76 (err::kPathNotFound) when there is no home folder
  static std::string defaultPath();
  /// The store's file, as an absolute path.
  /// @return the path, UTF-8
  const std::string& path() const;

  void save(const String& application, const String& section, const String& key,
            const String& value) override;
  String read(const String& application, const String& section, const String& key,
              const String& defaultValue) override;
  std::vector<std::pair<String, String>> list(const String& application,
                                              const String& section) override;

 private:
  // The connection and all it knows, kept apart so that they can change without a
  // host noticing.
  std::unique_ptr<sqlite::Store> store_;
};

}  // namespace ra_riz
