/// @file
/// The type names a host sees for the parameters and results of members whose
/// table entries derive their types from the C++ member.
#pragma once

#include <memory>

#include "ra_riz/model/array.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

/// The name a host sees for a parameter or result type. Specialised for the
/// library's values and enumerations where an entry derives its types from them; a
/// class that names itself once, in a `kTypeName`, needs none. A type the library
/// does not name has no value.
template <typename T>
struct TypeName {};

/// A class's own name, the one its typeName() gives: its `kTypeName`.
template <typename T>
requires requires { T::kTypeName; }
struct TypeName<T> {
  static constexpr const char16_t* value = T::kTypeName;  ///< the class's kTypeName
};

/// @cond internal
#define RA_RIZ_TYPE_NAME(Type, Name)                   \
  template <>                                          \
  struct TypeName<Type> {                              \
    static constexpr const char16_t* value = u"" Name; \
  }
RA_RIZ_TYPE_NAME(void, "");
RA_RIZ_TYPE_NAME(Boolean, "Boolean");
RA_RIZ_TYPE_NAME(Integer, "Integer");
RA_RIZ_TYPE_NAME(Long, "Long");
RA_RIZ_TYPE_NAME(Byte, "Byte");
RA_RIZ_TYPE_NAME(Single, "Single");
RA_RIZ_TYPE_NAME(Double, "Double");
RA_RIZ_TYPE_NAME(Decimal, "Decimal");
RA_RIZ_TYPE_NAME(String, "String");
RA_RIZ_TYPE_NAME(Variant, "Variant");
RA_RIZ_TYPE_NAME(Object, "Object");
RA_RIZ_TYPE_NAME(VariantArray, "Array<Variant>");
RA_RIZ_TYPE_NAME(Array<String>, "Array<String>");
RA_RIZ_TYPE_NAME(Array<Boolean>, "Array<Boolean>");
RA_RIZ_TYPE_NAME(Array<Integer>, "Array<Integer>");
RA_RIZ_TYPE_NAME(Array<Long>, "Array<Long>");
RA_RIZ_TYPE_NAME(Array<Double>, "Array<Double>");

/// An object of a library class stands under the class's type name.
template <typename T>
struct TypeName<std::shared_ptr<T>> : TypeName<T> {};

class Collection;
RA_RIZ_TYPE_NAME(Collection, "Collection");
/// @endcond

}  // namespace ra_riz
