// The platform's error object and the error numbers hosts list.
#include "ra_riz/model/error.h"

#include "ra_riz/model/enum_list.h"
#include "ra_riz/model/utf.h"

namespace ra_riz {

// Maps each err:: constant to its own text and every other number (0, negatives, a class's own
// such as 1001) to the shared fallback. For example, 13 gives "Type mismatch" and 1001 gives
// "Application-defined or object-defined error".
String defaultErrorText(Long number) {
  switch (number) {
    case err::kInvalidProcedureCall:
      return u"Invalid procedure call or argument";
    case err::kOverflow:
      return u"Overflow";
    case err::kSubscriptOutOfRange:
      return u"Subscript out of range";
    case err::kArrayFixedOrLocked:
      return u"This array is fixed or temporarily locked";
    case err::kTypeMismatch:
      return u"Type mismatch";
    case err::kBadFileNameOrNumber:
      return u"Bad file name or number";
    case err::kFileNotFound:
      return u"File not found";
    case err::kFileAlreadyOpen:
      return u"File already open";
    case err::kDeviceIoError:
      return u"Device I/O error";
    case err::kDiskFull:
      return u"Disk full";
    case err::kInputPastEndOfFile:
      return u"Input past end of file";
    case err::kTooManyFiles:
      return u"Too many files";
    case err::kPermissionDenied:
      return u"Permission denied";
    case err::kPathFileAccessError:
      return u"Path/File access error";
    case err::kPathNotFound:
      return u"Path not found";
    case err::kObjectNotSet:
      return u"Object variable or With block variable not set";
    case err::kInvalidUseOfNull:
      return u"Invalid use of Null";
    case err::kObjectRequired:
      return u"Object required";
    case err::kCantCreateObject:
      return u"Component can't create object";
    case err::kNoSuchMember:
      return u"Object doesn't support this property or method";
    case err::kAutomationError:
      return u"Automation error";
    case err::kWrongArgumentCount:
      return u"Wrong number of arguments or invalid property assignment";
    case err::kDuplicateKey:
      return u"This key is already associated with an element of this collection";
    default:
      // The runtime's text for every number it does not define itself.
      return u"Application-defined or object-defined error";
  }
}

// Delegates to the full constructor with the standard text of the number, so the help file is
// empty and the help context 0. For example, Error(9) describes itself as "Subscript out of range"
// and what() gives "Subscript out of range (9)".
Error::Error(Long number, String source)
    : Error(number, std::move(source), defaultErrorText(number)) {}

// what_ reads description_ and not the parameter, which has already been moved from. This works
// only because members start in declaration order and description_ is declared before what_. The
// text is built once here, so the noexcept what() just returns it. For example, number 53 with its
// standard text gives "File not found (53)".
Error::Error(Long number, String source, String description, String helpFile, Long helpContext)
    : number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext),
      what_(toUtf8(description_) + " (" + std::to_string(number) + ")") {}

namespace {
// The call runs during static initialization of this file. The bool exists only to give it a place
// to run from. A number added to err:: shows up neither here nor in defaultErrorText until it is
// added to both.
[[maybe_unused]] const bool kErrorNumbersListed = listEnum(
    u"ErrorNumber", u"The standard error numbers the library raises.",
    {
        RA_RIZ_ENUMERATOR(err::kInvalidProcedureCall), RA_RIZ_ENUMERATOR(err::kOverflow),
        RA_RIZ_ENUMERATOR(err::kSubscriptOutOfRange),  RA_RIZ_ENUMERATOR(err::kArrayFixedOrLocked),
        RA_RIZ_ENUMERATOR(err::kTypeMismatch),         RA_RIZ_ENUMERATOR(err::kBadFileNameOrNumber),
        RA_RIZ_ENUMERATOR(err::kFileNotFound),         RA_RIZ_ENUMERATOR(err::kFileAlreadyOpen),
        RA_RIZ_ENUMERATOR(err::kDeviceIoError),        RA_RIZ_ENUMERATOR(err::kDiskFull),
        RA_RIZ_ENUMERATOR(err::kInputPastEndOfFile),   RA_RIZ_ENUMERATOR(err::kTooManyFiles),
        RA_RIZ_ENUMERATOR(err::kPermissionDenied),     RA_RIZ_ENUMERATOR(err::kPathFileAccessError),
        RA_RIZ_ENUMERATOR(err::kPathNotFound),         RA_RIZ_ENUMERATOR(err::kObjectNotSet),
        RA_RIZ_ENUMERATOR(err::kInvalidUseOfNull),     RA_RIZ_ENUMERATOR(err::kObjectRequired),
        RA_RIZ_ENUMERATOR(err::kCantCreateObject),     RA_RIZ_ENUMERATOR(err::kNoSuchMember),
        RA_RIZ_ENUMERATOR(err::kAutomationError),      RA_RIZ_ENUMERATOR(err::kWrongArgumentCount),
        RA_RIZ_ENUMERATOR(err::kDuplicateKey),
    });
}  // namespace

}  // namespace ra_riz
