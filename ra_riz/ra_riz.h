/// @file
/// The library for a host, in one header: its classes (clsMix with every member
/// group, clsComponent and clsDebug, clsFile with its readers and writers,
/// clsHunCharConv, VariantSorter, CollecionManager, GCommonDialog), their
/// creation by programmatic name, the platform services a host installs its own
/// backends into, and the value model they speak (Variant, Collection, Error,
/// text as UTF-16). The test doubles (ra_riz/testing/) and the Qt backend
/// (ra_riz/qt/) have headers of their own.
#pragma once

#include "ra_riz/classes/cls_component.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/classes/library_classes.h"
#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/dialogs/common_dialog.h"
#include "ra_riz/files/cls_file.h"
#include "ra_riz/model/collection.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/model/variant.h"
#include "ra_riz/services/services.h"
#include "ra_riz/text/charset.h"
