/// @file
/// Hungarian 8-bit character sets: the converter between CWI, IBM 850, IBM 852 and
/// Windows-1250, and the fixed DOS-to-Windows conversion of clsMix. Text is read
/// through the user's 8-bit code page (ra_riz/services/code_page.h): each character
/// becomes its code, the code is mapped, and the result turns back into a character
/// of the same page. A character without a code in the page passes through.
#pragma once

#include <array>
#include <memory>

#include "ra_riz/model/array.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/export.h"

namespace ra_riz {

/// The Hungarian 8-bit character sets clsHunCharConv converts between.
enum kvCHAR_SET : Long {
  DOS_CWI = 0,
  DOS_IBM_850 = 1,
  DOS_IBM_852 = 2,
  WIN_1250_CE = 3,
};

/// Converts the accented Hungarian letters of text from one 8-bit character set to
/// another; every other character passes through.
class RA_RIZ_API clsHunCharConv : public Dispatch {
 public:
  /// A new converter: 852 to 1250 once a set is written, the identity until then.
  /// @return the converter
  static std::shared_ptr<clsHunCharConv> create();
  /// The thread's implicit instance, made on first use.
  /// @return the thread's converter
  static std::shared_ptr<clsHunCharConv> global();

  /// Write-only: each write stores the set and rebuilds the map from the current
  /// pair (source 852 and target 1250 until written). A value outside 0 to 3 is
  /// refused with error 5 and changes nothing.
  /// @param value the source (FROM) or target (TO) set, 0 to 3
  /// @throws Error 5 (err::kInvalidProcedureCall) for a value outside 0 to 3
  ///@{
  void eCHAR_SET_FROM(kvCHAR_SET value);
  void eCHAR_SET_TO(kvCHAR_SET value);
  ///@}
  /// The converted text; a converter never written to returns the text unchanged.
  /// @param sTxtFrom the text in the source set
  /// @return the text in the target set
  String sConvertText(const String& sTxtFrom) const;
  /// The 18 letter codes of a set, indices 0 to 17; zeros outside 0 to 3.
  /// @param eCHAR_SET the set
  /// @return the codes, 0 to 255 each
  Array<Integer> iCodes4CharSet(kvCHAR_SET eCHAR_SET) const;

  String typeName() const override { return u"clsHunCharConv"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  struct Key {};

 public:
  /// For create() only: Key is private, so that every object is counted.
  explicit clsHunCharConv(Key);

 private:
  void rebuildMap();

  kvCHAR_SET from_ = DOS_IBM_852;
  kvCHAR_SET to_ = WIN_1250_CE;
  /// Source code -> target code; the identity until a set is written.
  std::array<Byte, 256> map_{};
};

namespace text {

/// The character-set member that clsMix offers.
class RA_RIZ_API CharsetMembers {
 public:
  /// DOS text (852, and CWI but for one letter) to Windows-1250; line feeds become
  /// spaces, carriage returns stay.
  /// @param sDos the DOS text
  /// @return the Windows-1250 text
  String fsDos2Win(const String& sDos) const;
};

/// The code-level mapping shared with the command line: each character's code in
/// the user's page through a 256-entry table.
/// @param text the text
/// @param map the target code of each source code
/// @return the mapped text
RA_RIZ_API String mapCodes(StringView text, const std::array<Byte, 256>& map);
/// The fixed DOS-to-Windows table of fsDos2Win.
/// @return the table
RA_RIZ_API const std::array<Byte, 256>& dos2WinTable();

}  // namespace text
}  // namespace ra_riz
