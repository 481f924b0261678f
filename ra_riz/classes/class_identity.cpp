// The fixed identifiers of the library's classes and interfaces, and creation by
// identifier.
#include "ra_riz/classes/class_identity.h"

#include "ra_riz/classes/cls_component.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/classes/library_classes.h"
#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/dialogs/common_dialog.h"
#include "ra_riz/files/cls_file.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/settings/mix_strategy.h"
#include "ra_riz/text/charset.h"

namespace ra_riz::frame {
namespace {

// One row per library class or interface: its name, its class identifier, its default interface
// identifier, whether hosts may create it, and a dynamic_cast test. ISort and IMixStrategy are the
// only rows marked not creatable. libraryClasses hands the rows out in this order, clsMix first.
constexpr ClassIdentity kClasses[] = {
    {u"clsMix", u"{602C8F85-EACE-430A-B95C-A5DF1FADA179}",
     u"{757F9480-A83D-452C-9B91-C2CE5AE3EDE2}", true,
     [](const Dispatch& d) { return dynamic_cast<const clsMix*>(&d) != nullptr; }},
    {u"clsComponent", u"{8AA424FC-9BAA-48E8-8EA3-BFD13FD2A495}",
     u"{2D96B7A6-6B0F-41E8-90C4-940AB6F6F4B6}", true,
     [](const Dispatch& d) { return dynamic_cast<const clsComponent*>(&d) != nullptr; }},
    {u"clsDebug", u"{07003A91-F24D-471D-9ECE-52277E3A18A0}",
     u"{39E167DB-42B8-416B-9C51-C82FF6C63743}", true,
     [](const Dispatch& d) { return dynamic_cast<const clsDebug*>(&d) != nullptr; }},
    {u"clsFile", u"{1D5B00CB-A676-43CA-AB52-5326327BB1BD}",
     u"{D24FE5FC-0779-4166-9878-AFA08BAA2803}", true,
     [](const Dispatch& d) { return dynamic_cast<const clsFile*>(&d) != nullptr; }},
    {u"clsHunCharConv", u"{00EE46A8-FC5E-466F-9067-3EB731B3FFBB}",
     u"{4F22604D-1BC9-4787-914A-3EB82C7EB246}", true,
     [](const Dispatch& d) { return dynamic_cast<const clsHunCharConv*>(&d) != nullptr; }},
    {u"GCommonDialog", u"{DD44CBB8-28D6-4DD1-8C09-AF5022E10B4D}",
     u"{E4FF3088-95A7-4600-8054-73CD43E5E0D7}", true,
     [](const Dispatch& d) { return dynamic_cast<const GCommonDialog*>(&d) != nullptr; }},
    {u"VariantSorter", u"{574AA1C6-390B-4DC0-B0AC-DB565602DF9B}",
     u"{D1EDED66-C26E-48A2-AE4B-FDBA07766318}", true,
     [](const Dispatch& d) { return dynamic_cast<const VariantSorter*>(&d) != nullptr; }},
    {u"CollecionManager", u"{6AAC89A8-F726-4EEC-A1D0-CA5264763657}",
     u"{1515E586-E2FC-46B6-A328-CCB4AB22AD44}", true,
     [](const Dispatch& d) { return dynamic_cast<const CollecionManager*>(&d) != nullptr; }},
    {u"IFileReader", u"{4DB5D2B0-6E9A-48C9-B7F0-4A750E321E3E}",
     u"{052763E2-FB0F-4DA5-A2AC-767EF322B8E4}", true,
     [](const Dispatch& d) { return dynamic_cast<const IFileReader*>(&d) != nullptr; }},
    {u"IFileWriter", u"{6EA78AF4-7FA0-4E26-8614-939BF7CF2477}",
     u"{867B90A8-4EAE-42E8-8544-1C2E63DE2344}", true,
     [](const Dispatch& d) { return dynamic_cast<const IFileWriter*>(&d) != nullptr; }},
    {u"ISort", u"{AFFDF1DF-FE05-4228-8F90-FF9DB47C5A69}", u"{5706A37D-2D90-4437-8FAE-C4FB42797E16}",
     false, [](const Dispatch& d) { return dynamic_cast<const ISort*>(&d) != nullptr; }},
    {u"IMixStrategy", u"{55099058-189C-43E7-BE17-48F7082E8E4C}",
     u"{2192A913-36E8-4EB5-B680-9CB7AC1BE455}", false,
     [](const Dispatch& d) { return dynamic_cast<const IMixStrategy*>(&d) != nullptr; }},
};

}  // namespace

// The table has static storage, so the span stays valid for the life of the process.
std::span<const ClassIdentity> libraryClasses() { return kClasses; }

std::optional<ClassIdentity> identityOf(StringView className) {
  for (const auto& c : kClasses) {
    // Names compare exactly, case included, unlike the identifiers below. The first matching row
    // is returned as a copy.
    if (className == c.className) return c;
  }
  return std::nullopt;
}

// Identifiers compare as member names do: ASCII case is ignored.
bool supportsInterface(const Object& object, StringView interfaceId) {
  if (!object) return false;
  // Every row is tried, not just the object's own class. dynamic_cast accepts derived classes, so
  // a HungarianCollation, which derives from ISort, answers to ISort's interface identifier even
  // though it has no row of its own.
  for (const auto& c : kClasses) {
    // A host's class that implements a library interface answers to it as well.
    if (c.isInstance(*object) && sameMemberName(interfaceId, c.interfaceId)) return true;
  }
  // Only clsMix objects, or objects of classes derived from it, also answer to the earlier clsMix
  // interface identifiers.
  if (dynamic_cast<const clsMix*>(object.get()) != nullptr) {
    for (const char16_t* earlier : kEarlierClsMixInterfaces) {
      if (sameMemberName(interfaceId, earlier)) return true;
    }
  }
  return false;
}

Object createByClassId(StringView classId) {
  for (const auto& c : kClasses) {
    // A known but not creatable identifier, such as ISort's, falls through to the error just as an
    // unknown one does.
    if (c.creatable && sameMemberName(classId, c.classId)) {
      // The row's name becomes the programmatic name, so clsFile becomes RA_Riz.clsFile.
      // createLibraryObject registers the library classes first, so this works before any clsMix
      // has been made.
      return createLibraryObject(u"RA_Riz." + String(c.className));
    }
  }
  // The error text carries the identifier exactly as the caller passed it.
  throw Error(err::kCantCreateObject, String(classId));
}

}  // namespace ra_riz::frame
