// UTF-8 <-> 16-bit text conversion for the edges.
#include "ra_riz/model/utf.h"

#include <algorithm>

namespace ra_riz {

// Decodes in two phases: the leading ASCII run is widened in bulk, then each remaining byte starts
// a sequence whose lead byte fixes the continuation count and the smallest value it may code. For
// example, C3 A9 gives extra=1 and cp=0x03, then (0x03<<6)|0x29 = 0xE9, which is at least 0x80 and
// so is kept.
String fromUtf8(std::string_view text) {
  String out;
  out.reserve(text.size());
  constexpr char16_t kReplacement = 0xFFFD;
  // Most text starts as ASCII, often all of it: that run is widened in one step.
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  // Every byte in the run is below 0x80, so converting each char to a 16-bit unit keeps its value.
  out.resize(i);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(i), out.begin());
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
      // A stray continuation byte or a lead of F8 or above yields one U+FFFD and consumes just
      // that byte.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    // The bounds reject overlong forms (C0 80 gives cp 0, below 0x80), values past U+10FFFF and
    // coded surrogates.
    if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      // A well-formed but invalid sequence is replaced whole. On a broken one only the lead byte
      // is skipped, so the byte that broke it is read again: E2 41 gives U+FFFD then 'A'.
      i = ok ? j : i + 1;
      continue;
    }
    // Splits into a pair. For U+1F600, cp-0x10000 = 0xF600, the high unit is 0xD800+0x3D = 0xD83D
    // and the low unit is 0xDC00+0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i = j;
  }
  return out;
}

std::string toUtf8(StringView text) {
  // Three bytes a unit at most (a pair's four bytes stand for two units): written
  // through a pointer into room made once.
  std::string out(text.size() * 3, '\0');
  char* at = out.data();
  auto put = [&at](char32_t cp) {
    if (cp < 0x80) {
      *at++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
      *at++ = static_cast<char>(0xC0 | (cp >> 6));
      *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *at++ = static_cast<char>(0xE0 | (cp >> 12));
      *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *at++ = static_cast<char>(0xF0 | (cp >> 18));
      *at++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u < 0x80) {
      *at++ = static_cast<char>(u);
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // Joins a high and a low unit. D83D DE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600, and
      // ++i steps over the low unit.
      put(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      // A low unit with no high before it, or a high unit with no low after it, is written as EF
      // BF BD (U+FFFD).
      put(0xFFFD);
    } else {
      put(u);
    }
  }
  // Shrinks the string to the bytes actually written.
  out.resize(static_cast<std::size_t>(at - out.data()));
  return out;
}

// Walks the same pairing rule as toUtf8: a complete high/low pair is skipped as a unit, and any
// other surrogate answers true.
bool hasLoneSurrogate(StringView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u < 0xD800 || u > 0xDFFF) continue;
    if (u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

String fromAscii(std::string_view text) { return String(text.begin(), text.end()); }

}  // namespace ra_riz
