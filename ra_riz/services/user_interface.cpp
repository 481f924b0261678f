/*
 * Draws message boxes and check-all boxes as framed plain text, and TerminalUserInterface reads
 * the answer from a terminal line. drawBox sizes the frame from the widest of the caption, the
 * text lines and the button row, counting UTF-8 code points as columns. drawMessageBox and the
 * check-all runner build the text and button row that drawBox frames. When input is absent, not a
 * terminal, or ends, each dialog takes its default button. The base UserInterface only lays out a
 * check-all box and presses its focused button, drawing nothing.
 */
#include "ra_riz/services/user_interface.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/enum_list.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/check_all_window.h"

namespace ra_riz {
namespace {

// The low four bits hold the button kind; icon and default-button bits are ignored here.
bool isYesNo(Long style) { return (style & 0xF) == mb::kYesNo; }

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so "é", two bytes, is one
// column; wide and combining characters also count as one.
std::size_t columns(const std::string& utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// width must be at least columns(text), or the unsigned subtraction wraps; drawBox's width meets
// this for every line it pads.
std::string pad(const std::string& text, std::size_t width) {
  return text + std::string(width - columns(text), ' ');
}

}  // namespace

namespace {

// A framed box: the caption in the top border, the text's lines, an empty line and
// the row of buttons.
std::string drawBox(const std::string& text, const std::string& caption,
                    const std::string& buttons) {
  std::vector<std::string> lines;
  std::string line;
  // Splits on \n and drops every \r, so \r\n line ends give the same lines; a trailing \n leaves
  // an empty last line.
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line), line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  lines.push_back(line);
  // The +2 is for the spaces around the caption in the top border; for example, caption "Save" (4)
  // and buttons "      < OK >" (12) give width 12 before any text line is measured.
  std::size_t width = std::max(columns(caption) + 2, columns(buttons));
  for (const auto& l : lines) width = std::max(width, columns(l));

  const std::string head = caption.empty() ? std::string() : " " + caption + " ";
  // The border is "+-", the caption, dashes up to width, then "-+", matching the width + 4 of
  // every body row; with no caption the dashes fill the whole width.
  std::string box = "+-" + head + std::string(width - columns(head), '-') + "-+\n";
  for (const auto& l : lines) box += "| " + pad(l, width) + " |\n";
  box += "| " + pad("", width) + " |\n";
  box += "| " + pad(buttons, width) + " |\n";
  box += "+-" + std::string(width, '-') + "-+\n";
  return box;
}

}  // namespace

std::string drawMessageBox(const String& prompt, Long style, const String& title) {
  std::string text = toUtf8(prompt);
  // Of the icons, only the exclamation is drawn, as a "(!) " prefix; the icon nibble is compared
  // as a whole.
  const bool warning = (style & 0xF0) == mb::kIconExclamation;
  if (warning) text = "(!) " + text;
  // The second button can be the default only for Yes/No; angle brackets mark whichever button is
  // the default.
  const bool defaultNo = isYesNo(style) && (style & mb::kDefButton2) != 0;
  const std::string buttons =
      isYesNo(style) ? (defaultNo ? "  [Y]es   <[N]o>" : " <[Y]es>   [N]o ") : "      < OK >";
  return drawBox(text, toUtf8(title), buttons);
}

void UserInterface::unloadForm(const Object& form) {
  // A null form raises kObjectNotSet before anything is called on it.
  if (!form) throw Error(err::kObjectNotSet);
  form->call(u"Unload");
}

// Sizes the window at 120 twips per UTF-16 unit across the longest label line and 240 per line
// down; for example, "ab\ncde" gives 360 x 480.
void layoutCheckAllBoxAsText(dialogs::CheckAllBox& box) {
  std::size_t longest = 0;
  std::size_t lines = 1;
  std::size_t current = 0;
  for (char16_t c : box.labelText()) {
    if (c == u'\n') {
      ++lines;
      current = 0;
    } else if (c != u'\r') {
      longest = std::max(longest, ++current);
    }
  }
  box.sizeWindow(static_cast<Double>(longest) * 120, static_cast<Double>(lines) * 240, 0);
  // Controls are placed into the size that sizeWindow settled on, read back from the layout.
  box.placeControls(box.layout().windowWidth, box.layout().windowHeight);
}

void UserInterface::runCheckAllBox(dialogs::CheckAllBox& box) {
  layoutCheckAllBoxAsText(box);
  box.buttonPressed(box.focusOnActivate());
}

void TerminalUserInterface::runCheckAllBox(dialogs::CheckAllBox& box) {
  layoutCheckAllBoxAsText(box);
  const auto& layout = box.layout();
  auto draw = [&] {
    std::string text = toUtf8(box.labelText());
    if (box.showsCheckBox()) {
      text += std::string("\n[") + (box.checkAllState() ? "x" : " ") + "] " +
              toUtf8(layout.checkBox.caption);
    }
    // The caller's buttons and no others.
    std::string buttons;
    for (Long i = 0; i < box.buttonCount(); ++i) {
      const bool focused = i == box.focusOnActivate();
      buttons += std::string(focused ? " <" : "  ") + std::to_string(i + 1) + ": " +
                 toUtf8(layout.buttons[i].caption) + (focused ? ">" : " ");
    }
    std::fputs(drawBox(text, toUtf8(box.title()), buttons).c_str(), out_);
    std::fflush(out_);
  };
  draw();
  // Input that is absent or not a terminal gets the focused button at once, after one drawing.
  if (in_ == nullptr || !isatty(fileno(in_))) {
    box.buttonPressed(box.focusOnActivate());
    return;
  }
  for (;;) {
    std::fputs("[1-3 button, space/x check box, Enter default, esc] ", out_);
    std::fflush(out_);
    char reply[64];
    // End of input or a read error also picks the focused button.
    if (std::fgets(reply, sizeof reply, in_) == nullptr) {
      box.buttonPressed(box.focusOnActivate());
      return;
    }
    const std::string answer(reply);
    if (answer == "\n") {
      box.buttonPressed(box.focusOnActivate());
      return;
    }
    // Only the first character counts; with three buttons, '1' to '3' press buttons 0 to 2, and a
    // higher digit leaves the loop asking again.
    if (answer[0] >= '1' && answer[0] <= '0' + box.buttonCount()) {
      box.buttonPressed(answer[0] - '1');
      return;
    }
    // Toggling redraws the whole box so the new mark shows.
    if ((answer[0] == ' ' || answer[0] == 'x') && box.showsCheckBox()) {
      box.checkBoxClicked(!box.checkAllState());
      draw();
    } else if (answer.rfind("esc", 0) == 0 || answer[0] == 27) {
      if (box.keyPressed(27)) return;
    }
  }
}

TerminalUserInterface::TerminalUserInterface(std::FILE* out, std::FILE* in) : out_(out), in_(in) {}

Long TerminalUserInterface::msgBox(const String& prompt, Long style, const String& title) {
  const bool yesNo = isYesNo(style);
  // The fallback is No for Yes/No with the second button as default, Yes for other Yes/No boxes,
  // and OK for every other style.
  const Long fallback =
      yesNo ? ((style & mb::kDefButton2) != 0 ? mb::kIdNo : mb::kIdYes) : mb::kIdOk;
  std::fputs(drawMessageBox(prompt, style, title).c_str(), out_);
  std::fflush(out_);
  if (in_ == nullptr || !isatty(fileno(in_))) return fallback;
  for (;;) {
    std::fputs(yesNo ? "[y/n, Enter = default] " : "[Enter] ", out_);
    std::fflush(out_);
    char reply[64];
    if (std::fgets(reply, sizeof reply, in_) == nullptr) return fallback;
    const char c = reply[0];
    // '\0' covers a line that begins with a NUL byte, which then also takes the default.
    if (c == '\n' || c == '\0') return fallback;
    // In an OK box any line answers OK; in a Yes/No box anything but y or n asks again.
    if (!yesNo) return mb::kIdOk;
    if (c == 'y' || c == 'Y') return mb::kIdYes;
    if (c == 'n' || c == 'N') return mb::kIdNo;
  }
}

void TerminalUserInterface::beep() {
  // The bell is written only when output is a terminal, so redirected output never carries it.
  if (isatty(fileno(out_))) {
    std::fputc('\a', out_);
    std::fflush(out_);
  }
}

namespace {
// Registers both enumerations during static initialization; the bool only gives the calls
// somewhere to run.
[[maybe_unused]] const bool kBoxValuesListed =
    listEnum(u"MsgBoxStyle", u"Message box styles: add one value of each kind.",
             {RA_RIZ_ENUMERATOR(mb::kOk), RA_RIZ_ENUMERATOR(mb::kYesNo),
              RA_RIZ_ENUMERATOR(mb::kIconExclamation), RA_RIZ_ENUMERATOR(mb::kDefButton2)}) &&
    listEnum(u"MsgBoxResult", u"The answers of a message box.",
             {RA_RIZ_ENUMERATOR(mb::kIdOk), RA_RIZ_ENUMERATOR(mb::kIdCancel),
              RA_RIZ_ENUMERATOR(mb::kIdYes), RA_RIZ_ENUMERATOR(mb::kIdNo)});
}  // namespace

}  // namespace ra_riz
