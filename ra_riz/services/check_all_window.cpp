/*
 * Keeps the rules of the check-all box apart from any window. The constructor checks the button
 * count and the default button. sizeWindow works out the outer size from the measured label and
 * frame and stores the button widths. placeControls then places the controls within the inner size
 * that the window reports. The event methods record the button pressed and the check state, and
 * result folds the two together. sizeWindow must run before placeControls, because placeControls
 * and rowWidth read the widths that sizeWindow stores.
 */
#include "ra_riz/services/check_all_window.h"

#include <algorithm>
#include <utility>

#include "ra_riz/model/error.h"

namespace ra_riz::dialogs {
namespace {

// A button is as wide as sizeWindow left it, and never narrower than the design.
Double buttonWidth(const CheckAllLayout& layout, Long index) {
  // Before any sizeWindow call the stored width is 0, so the design width of 1215 is used.
  return std::max(CheckAllBox::kButtonWidth, layout.buttons[static_cast<std::size_t>(index)].width);
}

// The shown buttons side by side, 200 apart.
Double rowWidth(const CheckAllLayout& layout, Long count) {
  // Three buttons at 1215 give 2 × 200 + 3 × 1215 = 4045 twips; a single button adds no gap.
  Double width = static_cast<Double>(count - 1) * 200;
  for (Long i = 0; i < count; ++i) width += buttonWidth(layout, i);
  return width;
}

}  // namespace

CheckAllBox::CheckAllBox(const String& prompt, String title, Boolean showChkAll,
                         String captionChkAll, Long cntButton, std::array<String, 3> captions,
                         Long defaultButton, Boolean enableEsc)
    : title_(std::move(title)),
      labelText_(u"\r\n" + prompt + u"\r\n"),
      showChkAll_(showChkAll),
      captionChkAll_(std::move(captionChkAll)),
      cntButton_(cntButton),
      captions_(std::move(captions)),
      enableEsc_(enableEsc) {
  // The count is checked first, so a bad count reports source /1 even when the default is also out
  // of range.
  if (cntButton < 1 || cntButton > 3) throw Error(1001, u"frmMsgBoxWithChkAll/1");
  if (defaultButton < 1 || defaultButton > cntButton) throw Error(1001, u"frmMsgBoxWithChkAll/2");
  // Only after the checks: any Long may arrive, and the lowest has no predecessor.
  defaultIndex_ = defaultButton - 1;
}

void CheckAllBox::sizeWindow(Double labelWidth, Double labelHeight, Double frameHeight) {
  // An empty array means zero widths, so every button takes kButtonWidth.
  sizeWindow(labelWidth, labelHeight, frameHeight, {});
}

void CheckAllBox::sizeWindow(Double labelWidth, Double labelHeight, Double frameHeight,
                             const std::array<Double, 3>& buttonWidths) {
  layout_.label = {0, 100, labelWidth, labelHeight, true, labelText_};
  // A 3000×600 label with a 400-twip frame gives 330 + 600 + 100 + 400 + 300 = 1730 twips; the
  // check box adds 430 more.
  Double height = kButtonHeight + labelHeight + 100 + frameHeight + 300;
  if (showChkAll_) height += kCheckBoxHeight + 100;
  layout_.windowHeight = height;
  // The buttons' widths wait in the layout for placeControls.
  for (std::size_t i = 0; i < 3; ++i) {
    layout_.buttons[i].width = std::max(kButtonWidth, buttonWidths[i]);
  }
  // This leaves 100 twips on each side of whichever is wider, the label or the button row.
  layout_.windowWidth = std::max(labelWidth, rowWidth(layout_, cntButton_)) + 200;
}

void CheckAllBox::placeControls(Double innerWidth, Double innerHeight) {
  layout_.label.left = (innerWidth - layout_.label.width) / 2;
  // The buttons sit 50 twips above the inner bottom, and the check box goes 100 twips above them.
  const Double top = innerHeight - kButtonHeight - 50;
  Double left = (innerWidth - rowWidth(layout_, cntButton_)) / 2;
  // All three boxes are given places and captions, hidden ones included; a box is visible only
  // while its index is below cntButton_.
  for (Long i = 0; i < 3; ++i) {
    auto& button = layout_.buttons[static_cast<std::size_t>(i)];
    const Double width = buttonWidth(layout_, i);
    button = {
        left, top, width, kButtonHeight, i < cntButton_, captions_[static_cast<std::size_t>(i)]};
    left = left + width + 200;
  }
  layout_.checkBox = {
      100,           top - kCheckBoxHeight - 100, innerWidth - 200, kCheckBoxHeight, showChkAll_,
      captionChkAll_};
  // Placing the controls again unchecks the box, so any state set earlier is lost.
  checked_ = false;
}

bool CheckAllBox::buttonPressed(Long index) {
  // No range check is made here, and a later press replaces the earlier answer.
  pressed_ = index + 1;
  return true;
}

bool CheckAllBox::keyPressed(Integer keyAscii) { return keyAscii == 27 && enableEsc_; }

Long CheckAllBox::result() const {
  // Being dismissed without a button gives 0 even when the box is checked; button 2 with the box
  // checked gives 12.
  if (pressed_ == 0) return 0;
  return pressed_ + (checked_ ? 10 : 0);
}

}  // namespace ra_riz::dialogs
