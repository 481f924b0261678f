/*
 * get, let and call each forward to invoke with their own kind, let passing its value as the one
 * argument, and the base invoke rejects every name with the no-such-member error, so a class need
 * only override invoke.
 */
#include "ra_riz/platform/dispatch.h"

#include "ra_riz/platform/error.h"

namespace ra_riz {

void throwNoSuchMember(StringView name) { throw Error(err::kNoSuchMember, String(name)); }

Variant Dispatch::invoke(StringView name, InvokeKind, std::span<Variant>) {
  throwNoSuchMember(name);
}

Variant Dispatch::get(StringView name, std::span<Variant> args) {
  return invoke(name, InvokeKind::PropertyGet, args);
}

void Dispatch::let(StringView name, Variant value) {
  invoke(name, InvokeKind::PropertyLet, std::span<Variant>(&value, 1));
}

Variant Dispatch::call(StringView name, std::span<Variant> args) {
  return invoke(name, InvokeKind::Method, args);
}

}  // namespace ra_riz
