/// @file
/// Window state, position and size of host forms, kept through the settings store
/// (under the application title, keys Name + "WinState", "Left", "Top", "Width",
/// "Height") or through the host's strategy object, and fitted back onto the
/// screen. Forms are reached by property name: any object with the properties
/// works for restoring; saving and the key members require a Form (error 13).
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/variant.h"

namespace ra_riz::settings {

/// The form-position members that clsMix offers.
class RA_RIZ_API FormPositionMembers {
 public:
  /// Escape (27) unloads the form; other keys do nothing.
  /// @param iKeyAscii the key's character code
  /// @param objDlg the form
  /// @throws Error 13 (err::kTypeMismatch) when objDlg is not a Form; the form's errors
  void fFormKeyPress(Integer iKeyAscii, const Object& objDlg) const;
  /// KeyPreview on, so the form's key handler sees keys before its controls.
  /// @param objDlg the form
  /// @throws Error 13 (err::kTypeMismatch) when objDlg is not a Form; the form's errors
  void fFormSetup(const Object& objDlg) const;
  /// Saves state, left, top, and (for a normal window) width and height. Without a
  /// strategy an empty application title saves nothing.
  /// @param objDlg the form
  /// @throws Error 13 (err::kTypeMismatch) when objDlg is not a Form; the errors of the
  /// form, the store and the strategy
  void fSaveFormPos(const Object& objDlg) const;
  /// Restores and fits the form onto the screen. Without a strategy errors reach the
  /// caller; with one, every error after ExtractCategory goes to its
  /// OnLoadFormPosError and the call returns normally. bLoadMainIcon has no effect.
  /// @param objDlg the form
  /// @param bLoadMainIcon no effect
  /// @throws Error from the form and the store, when no strategy is set
  void fLoadFormPos(const Object& objDlg, Boolean bLoadMainIcon = true) const;
};

}  // namespace ra_riz::settings
