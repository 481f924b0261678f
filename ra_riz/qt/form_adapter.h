/// @file
/// Host windows and list boxes of a Qt host as the library's objects.
///
/// formFor(widget) is a Form by property name: Name (objectName), Left, Top,
/// Width, Height in twips of the outer window, WindowState (0 normal, 1 minimized,
/// 2 maximized), BorderStyle (read-only: 2 for a resizable window, 1 for a fixed
/// one), StartUpPosition (kept by the adapter, 0 manual), KeyPreview (kept by the
/// adapter), and the method "Unload", which closes the widget.
///
/// listBoxFor(list) implements IListBox (and the same members by name); an entry
/// index outside the list raises error 381.
///
/// Both hold the widget weakly: once it is destroyed every member raises error 424.
/// Every member runs on the GUI thread.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/variant.h"

class QListWidget;
class QWidget;

namespace ra_riz::qt {

/// A new Form object for widget, as described above; no object for nullptr.
/// @param widget the host's window; not owned
/// @return the Form, or no object
RA_RIZ_API Object formFor(QWidget* widget);
/// A new list box object for list, as described above; no object for nullptr.
/// @param list the host's list; not owned
/// @return the list box, or no object
RA_RIZ_API Object listBoxFor(QListWidget* list);

/// The widget behind an object from formFor(), else nullptr.
/// @param form an object, from formFor() or not
/// @return the widget, or nullptr
RA_RIZ_API QWidget* widgetOf(const Object& form);

}  // namespace ra_riz::qt
