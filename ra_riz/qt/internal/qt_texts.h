/// @file
/// Qt's own texts (OK, Cancel, the common dialogs) and the library's language.
/// Qt's texts in the host's windows are the host's to choose: the library installs
/// Qt's translations application-wide only for a host that speaks the library's
/// language (its locale, QLocale's default or the user's) and has translated none of
/// Qt's texts itself. The standard buttons of the library's own message boxes speak
/// the library's language in any host: their texts are read from Qt's translations,
/// which are not installed for that. GUI thread only.
#pragma once

#include <QLocale>

#include "ra_riz/model/types.h"

class QMessageBox;

namespace ra_riz::qt {

/// Qt's locale for one of the library's message languages (frame/messages.h); 0,
/// no language chosen yet, is the library's default, Hungarian.
/// @param language the language's id
/// @return its locale
QLocale localeOfLanguage(Long language);

/// Installs Qt's translations for language application-wide when the host speaks
/// it and has none of its own; removes the ones installed here before when that
/// no longer holds. Nothing happens without a QCoreApplication.
/// @param language the library's message language on the calling thread
void followHostLanguage(Long language);

/// Gives the standard buttons of box their texts in language.
/// @param box a message box with its buttons added
/// @param language the library's message language of the thread that asked
void translateButtons(QMessageBox& box, Long language);

}  // namespace ra_riz::qt
