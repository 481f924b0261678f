/// @file
/// The platform's error object, carried as a C++ exception. Members that "raise an
/// error to the caller" throw Error; members that report failure by flags never do.
#pragma once

#include <exception>
#include <string>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// Standard error numbers of the automation runtime.
namespace err {
inline constexpr Long kInvalidProcedureCall = 5;  ///< an argument the member cannot take
inline constexpr Long kOverflow = 6;              ///< a value beyond the range of its type
inline constexpr Long kSubscriptOutOfRange = 9;   ///< an index or position outside the bounds
inline constexpr Long kArrayFixedOrLocked = 10;   ///< re-sizing or erasing a fixed-size array
inline constexpr Long kTypeMismatch = 13;         ///< a value that does not convert
inline constexpr Long kBadFileNameOrNumber = 52;  ///< a file number unusable there, or a bad name
inline constexpr Long kFileNotFound = 53;         ///< a missing file or a program that cannot start
inline constexpr Long kFileAlreadyOpen = 55;      ///< the file number is already in use
inline constexpr Long kDeviceIoError = 57;        ///< reading or writing a file failed
inline constexpr Long kDiskFull = 61;             ///< no space left for the data
inline constexpr Long kInputPastEndOfFile = 62;   ///< reading past the end of a file
inline constexpr Long kTooManyFiles = 67;         ///< no free file number, or no descriptor left
inline constexpr Long kPermissionDenied = 70;     ///< the system refused access to a file
inline constexpr Long kPathFileAccessError = 75;  ///< any other fault of a path or file
inline constexpr Long kPathNotFound = 76;         ///< the folder of a path cannot be found
inline constexpr Long kObjectNotSet = 91;         ///< no object (Nothing) where one is needed
inline constexpr Long kInvalidUseOfNull = 94;     ///< Null where a value is needed
inline constexpr Long kObjectRequired = 424;      ///< a plain value where an object is needed
inline constexpr Long kCantCreateObject = 429;    ///< a class name unknown, or no object made
inline constexpr Long kNoSuchMember = 438;        ///< a member the object does not have
inline constexpr Long kAutomationError = 440;     ///< the object or service behind a call is absent
inline constexpr Long kWrongArgumentCount = 450;  ///< wrong argument count, or wrong kind of use
inline constexpr Long kDuplicateKey = 457;        ///< a collection key already in use
}  // namespace err

/// The runtime's default description of a number: its own text for a standard one,
/// "Application-defined or object-defined error" for any other.
/// @param number the error number
/// @return the description
RA_RIZ_API String defaultErrorText(Long number);

/// An error raised to the caller: its number (err::), the object or area that
/// raised it, and the text the user is shown.
class RA_RIZ_API Error : public std::exception {
 public:
  /// An error with the standard description of its number.
  /// @param number the error number (err:: or a class's own)
  /// @param source what raised it
  explicit Error(Long number, String source = {});
  /// An error with its own description and, optionally, a help reference.
  /// @param number the error number (err:: or a class's own)
  /// @param source what raised it
  /// @param description the text for the user
  /// @param helpFile the help file; empty for none
  /// @param helpContext the topic in the help file; 0 for none
  Error(Long number, String source, String description, String helpFile = {}, Long helpContext = 0);

  /// The error number: one of err:: or a class's own (1001, ...).
  /// @return the number
  Long number() const noexcept { return number_; }
  /// What raised it: a class or area name, or a file name; may be empty.
  /// @return the source
  const String& source() const noexcept { return source_; }
  /// The text for the user; the standard one unless the raiser gave its own.
  /// @return the description
  const String& description() const noexcept { return description_; }
  /// The help file and the topic in it; empty and 0 unless the raiser gave them.
  /// @return the help file, or its topic
  ///@{
  const String& helpFile() const noexcept { return helpFile_; }
  Long helpContext() const noexcept { return helpContext_; }
  ///@}

  /// "description (number)" in UTF-8, for logs and uncaught exceptions.
  /// @return the text, valid while the error lives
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
