/// @file
/// Sorting text as a person reads a list, by ICU's collation for a language. The
/// library's sorters keep their order by code units; a host that wants names in
/// alphabetical order hands this predicate to CollecionManager instead.
#pragma once

#include <memory>

#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/model/export.h"

namespace ra_riz {

/// An ISort by the Hungarian alphabet (a á b c cs d dz dzs ... ö ő ... ü ű ... zs),
/// with numbers inside text compared as numbers ("Győr-2" before "Győr-10"). Case
/// comes after letters and accents: "érd" just before "Érd". Two Strings compare by
/// the collation, then by their code units, so only equal Strings are Equal. Any
/// other pair keeps the Variant ordering (compareVariants), numbers before text. A
/// String is any run of code units: lone surrogates and NULs sort too, as ICU
/// places them. Created by name as "RA_Riz.HungarianCollation"; by name it
/// answers ISort's members.
class RA_RIZ_API HungarianCollation : public ISort {
 public:
  /// A new predicate; error 5 when ICU has no Hungarian collation.
  /// @return the predicate
  /// @throws Error 5 (err::kInvalidProcedureCall) when ICU has no Hungarian collation
  static std::shared_ptr<HungarianCollation> create();
  ~HungarianCollation() override;  ///< Out of line, where ICU's collator is known.

  /// True when GreaterValue sorts after SmallerValue.
  /// @param SmallerValue, GreaterValue the items compared
  /// @return the answer
  /// @throws Error 13 (err::kTypeMismatch) for an array or an object without a default
  /// value
  Boolean Greater(Variant& SmallerValue, Variant& GreaterValue) override;
  /// True when SmallerValue sorts before GreaterValue.
  /// @param SmallerValue, GreaterValue the items compared
  /// @return the answer
  /// @throws Error 13 (err::kTypeMismatch) for an array or an object without a default
  /// value
  Boolean Smaller(Variant& SmallerValue, Variant& GreaterValue) override;
  /// True for the same String, or numbers that compare equal; never with Null.
  /// @param Value1, Value2 the items compared
  /// @return the answer
  /// @throws Error 13 (err::kTypeMismatch) for an array or an object without a default
  /// value
  Boolean Equal(Variant& Value1, Variant& Value2) override;

  /// Below 0, 0 or above 0 as a sorts before, with or after b.
  /// @param a, b the items compared
  /// @return the order
  /// @throws Error 13 (err::kTypeMismatch) for an array or an object without a default
  /// value
  int compare(const Variant& a, const Variant& b) const;

 private:
  struct Key {};
  struct Collator;
  std::unique_ptr<Collator> collator_;

 public:
  /// For create() only.
  explicit HungarianCollation(Key);
};

}  // namespace ra_riz
