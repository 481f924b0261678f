/*
 * Draws a message box as text framed in +, - and |, and answers it from a terminal. drawMessageBox
 * splits the prompt into lines, marks warnings, picks the button row from the style and sizes the
 * box to its widest part. msgBox prints that box and reads a reply only when the input is a
 * terminal; otherwise it returns the style's default button.
 */
#include "ra_riz/platform/user_interface.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ra_riz/platform/dispatch.h"
#include "ra_riz/platform/error.h"
#include "ra_riz/platform/utf.h"

namespace ra_riz {
namespace {

bool isYesNo(Long style) { return (style & 0xF) == mb::kYesNo; }

// Counts every byte that is not a UTF-8 continuation byte, so "é" (two bytes) counts as one
// column.
std::size_t columns(const std::string& utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Callers pass a width at least as large as the text's columns, because drawMessageBox takes the
// maximum over all lines.
std::string pad(const std::string& text, std::size_t width) {
  return text + std::string(width - columns(text), ' ');
}

}  // namespace

std::string drawMessageBox(const String& prompt, Long style, const String& title) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : toUtf8(prompt)) {
    if (c == '\n') {
      lines.push_back(line), line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  lines.push_back(line);
  const bool warning = (style & 0xF0) == mb::kIconExclamation;
  if (warning) lines.front() = "(!) " + lines.front();
  const bool defaultNo = isYesNo(style) && (style & mb::kDefButton2) != 0;
  const std::string buttons =
      isYesNo(style) ? (defaultNo ? "  [Y]es   <[N]o>" : " <[Y]es>   [N]o ") : "      < OK >";
  const std::string caption = toUtf8(title);
  // The +2 covers the spaces that head puts around the caption: caption "Hi" gives head " Hi ", 4
  // columns.
  std::size_t width = std::max(columns(caption) + 2, columns(buttons));
  for (const auto& l : lines) width = std::max(width, columns(l));

  const std::string head = caption.empty() ? std::string() : " " + caption + " ";
  std::string box = "+-" + head + std::string(width - columns(head), '-') + "-+\n";
  for (const auto& l : lines) box += "| " + pad(l, width) + " |\n";
  box += "| " + pad("", width) + " |\n";
  box += "| " + pad(buttons, width) + " |\n";
  box += "+-" + std::string(width, '-') + "-+\n";
  return box;
}

void UserInterface::unloadForm(const Object& form) {
  if (!form) throw Error(err::kObjectNotSet);
  form->call(u"Unload");
}

TerminalUserInterface::TerminalUserInterface(std::FILE* out, std::FILE* in) : out_(out), in_(in) {}

Long TerminalUserInterface::msgBox(const String& prompt, Long style, const String& title) {
  const bool yesNo = isYesNo(style);
  const Long fallback =
      yesNo ? ((style & mb::kDefButton2) != 0 ? mb::kIdNo : mb::kIdYes) : mb::kIdOk;
  std::fputs(drawMessageBox(prompt, style, title).c_str(), out_);
  std::fflush(out_);
  // Without terminal input, the call answers at once with the default button instead of waiting.
  if (in_ == nullptr || !isatty(fileno(in_))) return fallback;
  for (;;) {
    std::fputs(yesNo ? "[y/n, Enter = default] " : "[Enter] ", out_);
    std::fflush(out_);
    char reply[64];
    // End of input also picks the default button.
    if (std::fgets(reply, sizeof reply, in_) == nullptr) return fallback;
    const char c = reply[0];
    if (c == '\n' || c == '\0') return fallback;
    // For an OK box, any non-empty reply counts as OK; in a yes/no box, other letters prompt
    // again.
    if (!yesNo) return mb::kIdOk;
    if (c == 'y' || c == 'Y') return mb::kIdYes;
    if (c == 'n' || c == 'N') return mb::kIdNo;
  }
}

void TerminalUserInterface::beep() {
  if (isatty(fileno(out_))) {
    std::fputc('\a', out_);
    std::fflush(out_);
  }
}

}  // namespace ra_riz
