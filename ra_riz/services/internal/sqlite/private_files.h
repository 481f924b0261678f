/// @file
/// The rules that keep the settings store's files the user's own. Another user who
/// can write in the store's folder could swap the file or its journals for links
/// to files of their own: the folder must belong to this user and be writable by
/// no one else, the file is never reached through a link and must be a regular
/// file, and what the store creates only its user may read or write.
#pragma once

#include <sys/stat.h>

#include <string>

namespace ra_riz::sqlite {

/// path as an absolute path, so that it never follows the working folder nor
/// reads as a URI; as it is when it is empty or the working folder is unknown.
std::string absolutePath(const std::string& path);
/// The folder part of file ("." for a bare name, "/" at the root).
std::string folderOf(const std::string& file);
/// The name part of file.
std::string nameOf(const std::string& file);
/// The home folder of the effective user in the password database; empty if none.
std::string passwordHome();

/// Creates the folders of the absolute path file that are missing, user-only
/// (0700); existing ones, like ~/.config, are used as they are. False, with errno
/// set, when one cannot be made.
bool makeFolders(const std::string& file);
/// The folder that holds the store at path, as it really is (no link in it):
/// SQLite names the journals after the file and checks only the file for a link.
/// Raises error 75 when it cannot be resolved.
std::string realFolderOf(const std::string& path);
/// Raises error 75 unless realFolder, the folder of the store at path, belongs to
/// this user and is writable by no one else.
void checkOwnFolder(const std::string& path, const std::string& realFolder);
/// Creates file, the store at path under its real folder, user-only (0600) when it
/// is missing, and answers what it is; raises error 75 when it cannot be made or
/// is not a regular file.
struct stat ownFile(const std::string& path, const std::string& file);
/// Gives the journals of file the mode the store gives them, where a reader that
/// could not write the file made them with the file's mode (SQLite would open them
/// read-only for good). Only the user's own journals are touched.
void repairJournalModes(const std::string& file);

}  // namespace ra_riz::sqlite
