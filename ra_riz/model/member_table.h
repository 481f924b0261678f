/// @file
/// Calls by name through one declarative table per class, in one include: the
/// arguments of a call (call_args.h), the type names hosts see (type_name.h), the
/// rows and their builders (member_entry.h), the call through a table
/// (invoke_by_table.h) and the listings of every type's members (member_listing.h).
#pragma once

#include "ra_riz/model/call_args.h"
#include "ra_riz/model/invoke_by_table.h"
#include "ra_riz/model/member_entry.h"
#include "ra_riz/model/member_listing.h"
#include "ra_riz/model/type_name.h"
