/// @file
/// The fixed identifiers of the library and of each class and interface. Chosen once
/// and never changed, so that hosts that stored them keep finding the classes.
#pragma once

#include <optional>
#include <span>

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/variant.h"

namespace ra_riz::frame {

/// The identity of one library class or interface.
struct RA_RIZ_API ClassIdentity {
  const char16_t* className;                   ///< "clsMix"
  const char16_t* classId;                     ///< the class's identifier, "{...}"
  const char16_t* interfaceId;                 ///< its default interface (_clsMix)
  bool creatable;                              ///< hosts may create it by name or identifier
  bool (*isInstance)(const Dispatch& object);  ///< also true for a host's class implementing it
};

/// The identifier of the library itself.
inline constexpr char16_t kLibraryId[] = u"{BAA52B19-2FB5-4A4C-9A19-27F87C3C4189}";
/// The outgoing event interface of VariantSorter.
inline constexpr char16_t kVariantSorterEventsId[] = u"{3CA0941D-ED47-4E23-800E-712A5572F2D3}";
/// Earlier versions of clsMix's interface, which clsMix still answers to.
inline constexpr const char16_t* kEarlierClsMixInterfaces[] = {
    u"{29D347CB-7AC0-4C7B-976A-36AE2CC9FEE0}", u"{130028BE-7D6C-4AB3-946B-09B199AD89DD}",
    u"{DA75C22B-C086-4BFD-8AED-DFFF7797BE5F}", u"{4D92068F-A55F-4994-A81C-30639631ABDD}",
    u"{299014BA-5E07-4D97-9A2A-FDC60627875C}",
};

/// Every library class and interface, clsMix first.
/// @return the identities, for the life of the process
RA_RIZ_API std::span<const ClassIdentity> libraryClasses();
/// The identity of a library class by its name; nullopt for other names.
/// @param className the class's name, compared exactly
/// @return the identity, or nullopt
RA_RIZ_API std::optional<ClassIdentity> identityOf(StringView className);
/// Whether an object answers to an interface identifier: its class's default
/// interface (and, for clsMix, the earlier ones). Identifiers compare without
/// regard to case; the braces are required.
/// @param object the object asked; no object answers false
/// @param interfaceId the identifier, "{...}"
/// @return true when the object answers to it
RA_RIZ_API bool supportsInterface(const Object& object, StringView interfaceId);
/// A new object by class identifier; error 429 when none is known.
/// @param classId the class's identifier, "{...}", without regard to case
/// @return the new object
/// @throws Error 429 (err::kCantCreateObject) for an unknown or not creatable class
RA_RIZ_API Object createByClassId(StringView classId);

}  // namespace ra_riz::frame
