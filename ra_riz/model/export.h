/// @file
/// RA_RIZ_API marks what a host may use from the shared libraries: the libraries are
/// built with hidden visibility, so a class or function without it stays inside.
#pragma once

// One macro serves ra_riz and its Qt backends: on ELF a default-visibility
// declaration is both the export (where the symbol is defined) and the import
// (everywhere else), so which library defines a name needs no macro of its own.
#if defined(__GNUC__) || defined(__clang__)
#define RA_RIZ_API __attribute__((visibility("default")))
#else
#define RA_RIZ_API
#endif
