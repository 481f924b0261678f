#include "ra_riz/services/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>

#include "ra_riz/model/error.h"

namespace ra_riz {
namespace {

// The upper half of Windows-1250; 0x81, 0x83, 0x88, 0x90 and 0x98 are undefined
// there and read as the C1 controls of the same number.
constexpr char16_t kWindows1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

CodePage::Table windows1250() {
  CodePage::Table t{};
  for (int i = 0; i < 128; ++i) t[i] = static_cast<char16_t>(i);
  for (int i = 0; i < 128; ++i) t[128 + i] = kWindows1250High[i];
  return t;
}

// One iconv conversion, each byte converted alone: the state reset before it and a
// character held back (CP1258 keeps a base letter for a combining mark) flushed
// after it.
class ByteConverter {
 public:
  struct Result {
    std::optional<std::string> bytes;  ///< nullopt when iconv refuses the byte
    bool incomplete = false;           ///< the byte only starts a longer sequence
  };

  ByteConverter(const std::string& from, const std::string& to)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ByteConverter(const ByteConverter&) = delete;
  ByteConverter& operator=(const ByteConverter&) = delete;
  ~ByteConverter() {
    if (opened()) iconv_close(cd_);
  }

  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's failure is (iconv_t)-1.
  bool opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  Result convert(Byte code) const {
    char in = static_cast<char>(code);
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::size_t done = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    Result result;
    if (done == static_cast<std::size_t>(-1)) {
      result.incomplete = errno == EINVAL;
      return result;
    }
    done = iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    if (done != static_cast<std::size_t>(-1) && inLeft == 0) result.bytes.emplace(out, outPtr);
    return result;
  }

 private:
  iconv_t cd_;
};

}  // namespace

CodePage::CodePage() : CodePage(windows1250()) {}

CodePage::CodePage(const Table& table) : table_(table) { buildReverse(); }

void CodePage::buildReverse() {
  reverse_.fill(0);
  std::array<bool, 65536> used{};
  for (int code = 0; code < 256; ++code) {
    // Two bytes on one character: one of them would come back as the other.
    if (used[table_[code]]) {
      throw Error(err::kInvalidProcedureCall, u"CodePage",
                  u"Two bytes of the code page have the same character");
    }
    used[table_[code]] = true;
    reverse_[table_[code]] = static_cast<Byte>(code);
  }
}

CodePage CodePage::fromIconv(std::string_view name) {
  const ByteConverter converter(std::string(name), "UTF-16LE");
  if (!converter.opened())
    throw Error(err::kInvalidProcedureCall, u"CodePage", u"Unknown code page");
  Table table{};
  std::array<bool, 256> defined{};
  for (int code = 0; code < 256; ++code) {
    const ByteConverter::Result result = converter.convert(static_cast<Byte>(code));
    if (result.incomplete) {
      throw Error(err::kInvalidProcedureCall, u"CodePage", u"Not a single-byte code page");
    }
    if (!result.bytes || result.bytes->empty()) {
      table[code] = static_cast<char16_t>(code);  // undefined: the C1 (or ASCII) of that number
    } else if (result.bytes->size() == 2) {
      const auto& out = *result.bytes;
      table[code] = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                          (static_cast<unsigned char>(out[1]) << 8));
      defined[code] = true;
    } else {
      throw Error(err::kInvalidProcedureCall, u"CodePage", u"Not a single-byte code page");
    }
  }
  // A 7-bit page can give an undefined byte's own number to another byte (ISO646-CN
  // has the yen sign at 0x24): that byte then reads as a private-use character.
  std::array<bool, 65536> taken{};
  for (int code = 0; code < 256; ++code) {
    if (defined[code]) taken[table[code]] = true;
  }
  for (int code = 0; code < 256; ++code) {
    if (!defined[code] && taken[table[code]]) table[code] = static_cast<char16_t>(0xF700 + code);
  }
  return CodePage(table);
}

std::string CodePage::iconvName(std::string_view page) {
  const bool number = !page.empty() && page.find_first_not_of("0123456789") == page.npos;
  return number ? "CP" + std::string(page) : std::string(page);
}

ByteConversion byteConversion(std::string_view from, std::string_view to) {
  const ByteConverter converter(CodePage::iconvName(from), CodePage::iconvName(to));
  if (!converter.opened()) {
    throw Error(err::kInvalidProcedureCall, u"CodePage", u"Unknown code page");
  }
  ByteConversion table;
  for (int code = 0; code < 256; ++code) {
    auto bytes = converter.convert(static_cast<Byte>(code)).bytes;
    if (bytes && !bytes->empty()) table[code] = std::move(*bytes);
  }
  return table;
}

}  // namespace ra_riz
