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

enum class InvokeKind { Method, PropertyGet, PropertyLet, PropertySet };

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

  Variant get(StringView name, std::span<Variant> args = {});
  void let(StringView name, Variant value);
  Variant call(StringView name, std::span<Variant> args = {});
};

/// Error 438 for a member that an object does not have.
[[noreturn]] void throwNoSuchMember(StringView name);

}  // namespace ra_riz
