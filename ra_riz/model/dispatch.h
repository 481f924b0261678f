/// @file
/// Late binding: host windows, list boxes, collections and the library's own classes
/// are reached by member name. Unknown members raise error 438.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

/// How a member is reached: called as a method, read as a property, or assigned a
/// value (let) or an object reference (set), as the platform's Let and Set
/// statements distinguish them.
enum class InvokeKind { Method, PropertyGet, PropertyLet, PropertySet };

/// An object reached by member name: the library's classes, the keyed collection
/// and a host's forms and controls. Held by std::shared_ptr (see Object).
class RA_RIZ_API Dispatch : public std::enable_shared_from_this<Dispatch> {
 public:
  virtual ~Dispatch() = default;

  /// The platform's type name of the object ("Collection", "clsMix", "Form", ...).
  /// @return the type name
  virtual String typeName() const = 0;
  /// Whether the object can be used as the named type or interface.
  /// @param name a type or interface name, compared exactly
  /// @return true when the object answers to that name
  virtual bool isA(StringView name) const { return name == typeName(); }

  /// Calls a member by name. Arguments come in declaration order; by-reference ones
  /// are written back into the span. For a property let or set the new value is the
  /// last argument. The default knows no members.
  /// @param name the member's name, matched regardless of case by the library's classes
  /// @param kind method call, property read, or property assignment
  /// @param args the arguments; by-reference ones are written back
  /// @return the member's result; Empty for a method without one
  /// @throws Error 438 (err::kNoSuchMember) for a member the object does not have, and
  /// whatever error the member itself raises
  virtual Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args);

  /// The parameterless default member's value, if the object has one; used when an
  /// object must be compared or turned into text.
  /// @return the default member's value, or nullopt when the object has none
  virtual std::optional<Variant> defaultValue() { return std::nullopt; }

  /// Reads a property through invoke(), with its index arguments if it takes any.
  /// @param name the property's name
  /// @param args its index arguments, if any
  /// @return the property's value
  /// @throws Error as invoke() raises it; 438 for an unknown property
  Variant get(StringView name, std::span<Variant> args = {});
  /// Assigns a value to a property through invoke(); the value is the one argument.
  /// @param name the property's name
  /// @param value the new value
  /// @throws Error as invoke() raises it; 438 for an unknown property
  void let(StringView name, Variant value);
  /// Calls a method through invoke(); by-reference results are written back into args.
  /// @param name the method's name
  /// @param args the arguments in declaration order
  /// @return the method's result
  /// @throws Error as invoke() raises it; 438 for an unknown method
  Variant call(StringView name, std::span<Variant> args = {});

  /// Visits each library object this one holds, once for every reference it keeps
  /// (an object held twice is visited twice), so that a host with a garbage
  /// collector can tell which objects nothing but its own references keeps alive.
  /// Calls no host code and changes nothing. The default holds none.
  /// @param visit called with each object held; must not change the object
  virtual void visitHeld(const std::function<void(const Dispatch&)>& visit) const;
  /// Lets go of every object visitHeld lists: how a host's collector breaks a cycle
  /// of references that nothing else reaches. The object stays usable, as if emptied.
  virtual void dropHeld() {}
};

/// Visits the objects inside a value: the object itself, or an array's objects.
/// @param value the value looked into
/// @param visit called with each object found
RA_RIZ_API void visitHeldIn(const Variant& value,
                            const std::function<void(const Dispatch&)>& visit);

/// The objects (root first) that are kept alive only by the caller's rootHolds
/// references to root and by references among themselves, found through visitHeld
/// and each object's count of owners; empty when root itself is held elsewhere. When
/// the caller lets go of root, these objects are unreachable. An object held through
/// a shared_ptr made elsewhere than its owner (a local copy while a call runs) is
/// never among them, so the answer errs on the side of alive.
/// @param root the object the caller is about to let go of
/// @param rootHolds how many references to root the caller holds
/// @return the objects that would become unreachable, root first; or empty
RA_RIZ_API std::vector<const Dispatch*> heldOnlyThrough(const Dispatch& root, long rootHolds = 1);

/// Error 438 for a member that an object does not have.
/// @param name the member's name, kept as the error's source
/// @throws Error 438 (err::kNoSuchMember), always
[[noreturn]] RA_RIZ_API void throwNoSuchMember(StringView name);

}  // namespace ra_riz
