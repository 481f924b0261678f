#include "ra_riz/text/charset.h"
#include "ra_riz/model/live_objects.h"

#include "ra_riz/frame/messages.h"
#include "ra_riz/model/enum_list.h"
#include "ra_riz/model/error.h"
#include "ra_riz/services/services.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ra_riz {
namespace {

// The eighteen accented Hungarian letters (á Á é É ó Ó ö Ö ő Ő ú Ú ü Ü ű Ű í Í) in
// CWI, IBM 850, IBM 852 and Windows-1250; 0 where a set lacks the letter.
constexpr Byte kLetters[18][4] = {
    {160, 160, 160, 225}, {143, 181, 181, 193}, {130, 130, 130, 233}, {144, 144, 144, 201},
    {162, 162, 162, 243}, {149, 224, 224, 211}, {148, 148, 148, 246}, {153, 153, 153, 214},
    {147, 0, 139, 245},   {167, 0, 138, 213},   {163, 163, 163, 250}, {151, 233, 233, 218},
    {129, 129, 129, 252}, {154, 154, 154, 220}, {150, 0, 251, 251},   {152, 0, 235, 219},
    {161, 161, 161, 237}, {141, 214, 214, 205},
};

std::array<Byte, 256> identity() {
  std::array<Byte, 256> map{};
  for (int i = 0; i < 256; ++i) map[i] = static_cast<Byte>(i);
  return map;
}

bool isCharSet(Long value) { return value >= DOS_CWI && value <= WIN_1250_CE; }

}  // namespace

clsHunCharConv::clsHunCharConv(Key) : map_(identity()) { frame::initialiseMessages(); }

std::shared_ptr<clsHunCharConv> clsHunCharConv::create() {
  return makeCounted<clsHunCharConv>(Key{});
}

std::shared_ptr<clsHunCharConv> clsHunCharConv::global() {
  thread_local std::shared_ptr<clsHunCharConv> instance = create();
  return instance;
}

void clsHunCharConv::eCHAR_SET_FROM(kvCHAR_SET value) {
  if (!isCharSet(value)) {
    throw Error(err::kInvalidProcedureCall, u"clsHunCharConv",
                u"eCHAR_SET_FROM: character set must be 0 to 3");
  }
  from_ = value;
  rebuildMap();
}

void clsHunCharConv::eCHAR_SET_TO(kvCHAR_SET value) {
  if (!isCharSet(value)) {
    throw Error(err::kInvalidProcedureCall, u"clsHunCharConv",
                u"eCHAR_SET_TO: character set must be 0 to 3");
  }
  to_ = value;
  rebuildMap();
}

void clsHunCharConv::rebuildMap() {
  map_ = identity();
  for (const auto& letter : kLetters) {
    const Byte source = letter[from_];
    const Byte target = letter[to_];
    if (source != 0 && target != 0 && source != target) map_[source] = target;
  }
}

String clsHunCharConv::sConvertText(const String& sTxtFrom) const {
  return text::mapCodes(sTxtFrom, map_);
}

Array<Integer> clsHunCharConv::iCodes4CharSet(kvCHAR_SET eCHAR_SET) const {
  Array<Integer> codes(0, 17);
  if (isCharSet(eCHAR_SET)) {
    for (Long i = 0; i < 18; ++i) codes(i) = kLetters[i][eCHAR_SET];
  }
  return codes;
}

namespace text {

namespace {

// A character map for one code page and one byte map: what each of the 65536
// code units becomes, so a unit costs one load and no branch. A unit the page
// lacks maps to itself.
struct CharMap {
  std::shared_ptr<const CodePage> page;
  std::array<Byte, 256> map{};
  std::vector<char16_t> to = std::vector<char16_t>(std::size_t{1} << 16);

  CharMap(std::shared_ptr<const CodePage> p, const std::array<Byte, 256>& m)
      : page(std::move(p)), map(m) {
    for (std::size_t c = 0; c < to.size(); ++c) to[c] = static_cast<char16_t>(c);
    // Every unit the page reads as one of its codes, in the 256-unit blocks where
    // its characters lie.
    std::array<bool, 256> done{};
    for (unsigned code = 0; code < 256; ++code) {
      const unsigned high = page->toChar(static_cast<Byte>(code)) >> 8;
      if (std::exchange(done[high], true)) continue;
      for (unsigned c = high << 8; c < (high + 1) << 8; ++c) {
        if (const auto found = page->toCode(static_cast<char16_t>(c))) {
          to[c] = page->toChar(map[*found]);
        }
      }
    }
  }
};

}  // namespace

String mapCodes(StringView text, const std::array<Byte, 256>& map) {
  // Built per thread for the few pages and maps in use (a converter each way, say):
  // converting many short texts costs no more per character than one long one.
  thread_local std::array<std::unique_ptr<CharMap>, 4> cached;
  thread_local std::size_t nextFree = 0;
  auto page = platform::codePage();
  const CharMap* mapped = nullptr;
  for (const auto& entry : cached) {
    if (entry && entry->page == page && entry->map == map) mapped = entry.get();
  }
  if (mapped == nullptr) {
    auto& slot = cached[nextFree++ % cached.size()];
    slot = std::make_unique<CharMap>(std::move(page), map);
    mapped = slot.get();
  }
  String out(text);
  const char16_t* to = mapped->to.data();
  for (char16_t& c : out) c = to[c];
  return out;
}

const std::array<Byte, 256>& dos2WinTable() {
  static const std::array<Byte, 256> table = [] {
    auto t = identity();
    t[10] = 32;
    // Every 852 and every CWI code of the letter table: no code means two
    // different letters in the two sets.
    for (const auto& letter : kLetters) {
      if (letter[DOS_CWI] != 0) t[letter[DOS_CWI]] = letter[WIN_1250_CE];
      if (letter[DOS_IBM_852] != 0) t[letter[DOS_IBM_852]] = letter[WIN_1250_CE];
    }
    return t;
  }();
  return table;
}

String CharsetMembers::fsDos2Win(const String& sDos) const {
  return mapCodes(sDos, dos2WinTable());
}

}  // namespace text

namespace {
[[maybe_unused]] const bool kSetsListed =
    listEnum(u"kvCHAR_SET", u"The 8-bit character sets of clsHunCharConv.",
             {RA_RIZ_ENUMERATOR(DOS_CWI), RA_RIZ_ENUMERATOR(DOS_IBM_850),
              RA_RIZ_ENUMERATOR(DOS_IBM_852), RA_RIZ_ENUMERATOR(WIN_1250_CE)});
}  // namespace

}  // namespace ra_riz
