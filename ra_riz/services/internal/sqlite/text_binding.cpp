#include "ra_riz/services/internal/sqlite/text_binding.h"

#include <sqlite3.h>

#include <bit>
#include <string>

namespace ra_riz::sqlite {

// SQLite converts on the way in and out: a surrogate takes the unit after it as its
// pair whatever it is, one left alone comes back as U+FFFD, and so do U+FFFE and
// U+FFFF; a U+FEFF at the start is taken for a byte order mark and dropped.
bool keptAsText(const String& text) {
  const std::size_t size = text.size();
  if (size > 0 && text[0] == 0xFEFF) return false;
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t unit = text[i];
    if (unit < 0xD800) continue;
    if (unit < 0xDC00 && i + 1 < size && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      ++i;
    } else if (unit < 0xE000 || unit >= 0xFFFE) {
      return false;
    }
  }
  return true;
}

Statement::Statement(sqlite3* db, sqlite3_stmt*& cache, const char* sql) {
  if (cache == nullptr) {
    rc_ = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &cache, nullptr);
  }
  stmt_ = cache;
}

Statement::~Statement() {
  // A statement that failed to prepare is null, which clear_bindings does not take.
  if (stmt_ == nullptr) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool Statement::ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }

int Statement::rc() const { return rc_ != SQLITE_OK ? rc_ : SQLITE_ERROR; }

void Statement::bind(int index, const String& text) {
  const int bytes = static_cast<int>(text.size() * 2);
  if (keptAsText(text)) {
    sqlite3_bind_text16(stmt_, index, text.data(), bytes, SQLITE_TRANSIENT);
  } else if constexpr (std::endian::native == std::endian::little) {
    sqlite3_bind_blob(stmt_, index, text.data(), bytes, SQLITE_TRANSIENT);
  } else {
    std::string le;
    le.reserve(text.size() * 2);
    for (const char16_t unit : text) {
      le.push_back(static_cast<char>(unit & 0xFF));
      le.push_back(static_cast<char>(unit >> 8));
    }
    sqlite3_bind_blob(stmt_, index, le.data(), bytes, SQLITE_TRANSIENT);
  }
}

int Statement::step() { return sqlite3_step(stmt_); }

void Statement::reset() { sqlite3_reset(stmt_); }

bool Statement::column(int index, String& out) {
  if (sqlite3_column_type(stmt_, index) == SQLITE_BLOB) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, index));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index));
    if (size % 2 != 0) return false;
    out.resize(size / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return true;
  }
  const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(stmt_, index));
  const int bytes = sqlite3_column_bytes16(stmt_, index);
  out = text == nullptr ? String() : String(text, static_cast<std::size_t>(bytes) / 2);
  return true;
}

}  // namespace ra_riz::sqlite
