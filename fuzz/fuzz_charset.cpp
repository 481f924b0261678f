// Hungarian 8-bit character sets: clsHunCharConv between any two sets (also refused
// ones), fsDos2Win, and the code page under both the default table and pages read
// from iconv.
#include <string>

#include "fuzz/fuzz_support.h"
#include "ra_riz/services/code_page.h"
#include "ra_riz/text/charset.h"

using namespace ra_riz;
using fuzz::check;

namespace {

// The three pages are built on the first call and shared after that: 0 is the default table, 1 is
// CP852 and any other number is ISO-8859-2.
std::shared_ptr<const CodePage> page(int which) {
  static const auto windows = std::make_shared<const CodePage>();
  static const auto cp852 = std::make_shared<const CodePage>(CodePage::fromIconv("CP852"));
  static const auto latin2 = std::make_shared<const CodePage>(CodePage::fromIconv("ISO-8859-2"));
  return which == 0 ? windows : which == 1 ? cp852 : latin2;
}

void checkCodePage(const CodePage& cp, const String& text) {
  // Every one of the 256 bytes must give a character that maps back to that same byte.
  for (int code = 0; code < 256; ++code) {
    const auto back = cp.toCode(cp.toChar(static_cast<Byte>(code)));
    check(back && *back == code, "every byte round-trips", std::to_string(code));
  }
  // Characters the page has no code for are skipped; any character it does map must come back
  // unchanged.
  for (char16_t c : text) {
    if (const auto code = cp.toCode(c))
      check(cp.toChar(*code) == c, "a code names its character", fuzz::show(String(1, c)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  // 0 to 3 chooses one of four checks, and 3 falls to the default branch.
  const int which = data.ConsumeIntegralInRange(0, 3);
  const int pageChoice = data.ConsumeIntegralInRange(0, 2);
  platform::install(page(pageChoice));

  fuzz::allowingErrors([&] {
    switch (which) {
      case 0: {
        const auto converter = clsHunCharConv::create();
        const bool written = data.ConsumeBool();
        if (written) {
          // A negative Long keeps its sign under % 6, so the setters get values from -5 to 5,
          // including sets they may refuse.
          converter->eCHAR_SET_FROM(static_cast<kvCHAR_SET>(data.ConsumeIntegral<Long>() % 6));
          converter->eCHAR_SET_TO(static_cast<kvCHAR_SET>(data.ConsumeIntegral<Long>() % 6));
        }
        const String text = fuzz::takeText(data);
        const String out = converter->sConvertText(text);
        check(out.size() == text.size(), "conversion keeps the length", fuzz::show(text));
        // With neither setter called, the converter's starting sets must leave the text as it was.
        if (!written)
          check(out == text, "an unwritten converter changes nothing", fuzz::show(text));
        // The set is passed without reducing it, so any Long reaches the call; its result is not
        // checked.
        converter->iCodes4CharSet(static_cast<kvCHAR_SET>(data.ConsumeIntegral<Long>()));
        break;
      }
      case 1: {
        const String text = fuzz::takeText(data);
        const String out = text::CharsetMembers().fsDos2Win(text);
        check(out.size() == text.size(), "fsDos2Win keeps the length", fuzz::show(text));
        // Line feeds must be gone from the output, and a carriage return must appear in the output
        // exactly when the input has one.
        check(out.find(u'\n') == String::npos, "line feeds become spaces", fuzz::show(text));
        check((out.find(u'\r') == String::npos) == (text.find(u'\r') == String::npos),
              "carriage returns stay", fuzz::show(text));
        break;
      }
      case 2:
        // This checks the same page that was installed for this input.
        checkCodePage(*page(pageChoice), fuzz::takeText(data));
        break;
      default: {
        // A page name as a host's setting could give it.
        const std::string name = data.ConsumeRandomLengthString(32);
        // The name is at most 32 characters, so most are not real pages; the page iconv gives for
        // it must still round-trip every byte.
        checkCodePage(CodePage::fromIconv(name), fuzz::takeText(data, 64));
        break;
      }
    }
  });
  return 0;
}
