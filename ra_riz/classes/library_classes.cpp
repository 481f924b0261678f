// The library's classes registered under their programmatic names.
#include "ra_riz/classes/library_classes.h"

#include <mutex>

#include "ra_riz/classes/cls_component.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/collections/collation.h"
#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/dialogs/common_dialog.h"
#include "ra_riz/files/cls_file.h"
#include "ra_riz/model/class_registry.h"
#include "ra_riz/text/charset.h"

namespace ra_riz::frame {

namespace {
// A class that names itself, under "RA_Riz." and that name.
template <typename C>
void registerNamed() {
  platform::registerClass(u"RA_Riz." + String(C::kTypeName), [] { return Object(C::create()); });
}
}  // namespace

void registerLibraryClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerNamed<clsMix>();
    registerNamed<clsComponent>();
    registerNamed<clsDebug>();
    platform::registerClass(u"RA_Riz.clsFile", [] { return Object(clsFile::create()); });
    platform::registerClass(u"RA_Riz.clsHunCharConv",
                            [] { return Object(clsHunCharConv::create()); });
    platform::registerClass(u"RA_Riz.IFileReader", [] { return Object(IFileReader::create()); });
    platform::registerClass(u"RA_Riz.IFileWriter", [] { return Object(IFileWriter::create()); });
    platform::registerClass(u"RA_Riz.VariantSorter",
                            [] { return Object(VariantSorter::create()); });
    platform::registerClass(u"RA_Riz.GCommonDialog",
                            [] { return Object(GCommonDialog::create()); });
    platform::registerClass(u"RA_Riz.CollecionManager",
                            [] { return Object(CollecionManager::create()); });
    // Named for what it orders by: a host asks for the Hungarian alphabet, not for
    // ICU, which is how it is done.
    platform::registerClass(u"RA_Riz.HungarianCollation",
                            [] { return Object(HungarianCollation::create()); });
  });
}

Object createLibraryObject(StringView progId) {
  registerLibraryClasses();
  return platform::createObject(progId);
}

}  // namespace ra_riz::frame
