/// @file
/// The platform's error object, carried as a C++ exception. Members that "raise an
/// error to the caller" throw Error; members that report failure by flags never do.
#pragma once

#include <exception>
#include <string>

#include "ra_riz/model/types.h"

namespace ra_riz {

// Standard error numbers of the automation runtime.
namespace err {
inline constexpr Long kInvalidProcedureCall = 5;
inline constexpr Long kOverflow = 6;
inline constexpr Long kSubscriptOutOfRange = 9;
inline constexpr Long kArrayFixedOrLocked = 10;
inline constexpr Long kTypeMismatch = 13;
inline constexpr Long kBadFileNameOrNumber = 52;
inline constexpr Long kFileNotFound = 53;
inline constexpr Long kFileAlreadyOpen = 55;
inline constexpr Long kDeviceIoError = 57;
inline constexpr Long kDiskFull = 61;
inline constexpr Long kInputPastEndOfFile = 62;
inline constexpr Long kTooManyFiles = 67;
inline constexpr Long kPermissionDenied = 70;
inline constexpr Long kPathFileAccessError = 75;
inline constexpr Long kPathNotFound = 76;
inline constexpr Long kObjectNotSet = 91;
inline constexpr Long kInvalidUseOfNull = 94;
inline constexpr Long kObjectRequired = 424;
inline constexpr Long kCantCreateObject = 429;
inline constexpr Long kNoSuchMember = 438;
inline constexpr Long kAutomationError = 440;
inline constexpr Long kWrongArgumentCount = 450;
inline constexpr Long kDuplicateKey = 457;
}  // namespace err

/// The runtime's default description of a number: its own text for a standard one,
/// "Application-defined or object-defined error" for any other.
String defaultErrorText(Long number);

class Error : public std::exception {
 public:
  /// An error with the standard description of its number.
  explicit Error(Long number, String source = {});
  Error(Long number, String source, String description, String helpFile = {}, Long helpContext = 0);

  Long number() const noexcept { return number_; }
  const String& source() const noexcept { return source_; }
  const String& description() const noexcept { return description_; }
  const String& helpFile() const noexcept { return helpFile_; }
  Long helpContext() const noexcept { return helpContext_; }

  const char* what() const noexcept override { return what_.c_str(); }

 private:
  Long number_;
  String source_;
  String description_;
  String helpFile_;
  Long helpContext_;
  std::string what_;  ///< "description (number)" in UTF-8, made once
};

}  // namespace ra_riz
