/// @file
/// Late binding: host windows, list boxes, collections and the library's own classes
/// are reached by member name. Unknown members raise error 438.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

/// How a member is reached: called as a method, read as a property, or assigned a
/// value (let) or an object reference (set), as the platform's Let and Set
/// statements distinguish them.
enum class InvokeKind { Method, PropertyGet, PropertyLet, PropertySet };

/// An object reached by member name: the library's classes, the keyed collection
/// and a host's forms and controls. Held by std::shared_ptr (see Object).
class Dispatch : public std::enable_shared_from_this<Dispatch> {
 public:
  virtual ~Dispatch() = default;

  /// The platform's type name of the object ("Collection", "clsMix", "Form", ...).
  virtual String typeName() const = 0;
  /// Whether the object can be used as the named type or interface.
  virtual bool isA(StringView name) const { return name == typeName(); }

  /// Calls a member by name. Arguments come in declaration order; by-reference ones
  /// are written back into the span. For a property let or set the new value is the
  /// last argument. The default knows no members.
  virtual Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args);

  /// The parameterless default member's value, if the object has one; used when an
  /// object must be compared or turned into text.
  virtual std::optional<Variant> defaultValue() { return std::nullopt; }

  /// Reads a property through invoke(), with its index arguments if it takes any.
  Variant get(StringView name, std::span<Variant> args = {});
  /// Assigns a value to a property through invoke(); the value is the one argument.
  void let(StringView name, Variant value);
  /// Calls a method through invoke(); by-reference results are written back into args.
  Variant call(StringView name, std::span<Variant> args = {});
};

/// Error 438 for a member that an object does not have.
[[noreturn]] void throwNoSuchMember(StringView name);

}  // namespace ra_riz
