/// @file
/// Strings in and out of SQLite unit for unit. SQLite keeps text as UTF-8, which
/// cannot carry every String: text it keeps unchanged goes as TEXT, any other as a
/// BLOB of its UTF-16LE bytes.
#pragma once

#include "ra_riz/model/types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ra_riz::sqlite {

/// Whether SQLite's UTF-8 gives text back unit for unit: no lone surrogate, no
/// U+FFFE or U+FFFF, no U+FEFF first.
bool keptAsText(const String& text);

/// A statement prepared once per connection and kept in the slot the connection
/// owns: preparing costs more than running it. Each use binds afresh and leaves
/// it reset, its bindings cleared.
class Statement {
 public:
  /// Prepares sql into cache unless it holds the statement already.
  Statement(sqlite3* db, sqlite3_stmt*& cache, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  /// False when the statement could not be prepared; rc() then says why.
  bool ok() const;
  int rc() const;
  /// Binds text to the parameter at index (from 1): TEXT when keptAsText, else a
  /// BLOB, lookups included, so that a key finds the row it wrote.
  void bind(int index, const String& text);
  int step();
  /// Runs the statement again from the start, with the same bindings.
  void reset();
  /// The column at index (from 0) of the current row, either way it is kept; false
  /// for a BLOB of an odd length, which is no String.
  bool column(int index, String& out);

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = 0;
};

}  // namespace ra_riz::sqlite
