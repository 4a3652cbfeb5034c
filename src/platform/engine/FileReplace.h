#pragma once
// Replacing one file of ours in a folder so that a crash leaves the old file or the new one, never a mix:
// the bytes go to a new file with a unique name beside it (never one another writer may be using), are
// written in full and synced, and the new file is renamed over the old one; the folder is synced after.
//
// Folders are opened without following links below the given root, and a link in the target's place is
// refused: the files are only ever plain files of ours.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class ReplaceStep { TempHalfWritten, TempWritten, Renamed };
using ReplaceHook = void (*)(ReplaceStep);

// Writes `bytes` as the file `name` (a plain name, no slash) in the open folder `folderFd`. Empty on
// success, else what went wrong; the unique temporary file is then removed.
std::string ReplaceFileAt(int folderFd, std::string_view name, std::string_view bytes,
                          ReplaceHook hook = nullptr);

// Opens root / relative as a folder for ReplaceFileAt (creating the missing folders with owner-only
// access when `create`), refusing any link from root down; root itself is taken as given. -1 with errno
// set (ELOOP for a link) when it cannot be used.
int OpenFolderNoLinks(const std::filesystem::path& root, const std::filesystem::path& relative, bool create);

// ReplaceFileAt for the file root / inside: its folder is opened (and made when missing) with
// OpenFolderNoLinks. Empty on success, else what went wrong.
std::string ReplaceFileUnder(const std::filesystem::path& root, const std::filesystem::path& inside,
                             std::string_view bytes);

// Whether `name` in folderFd is a temporary file left by ReplaceFileAt for `target` (after a crash).
bool IsReplaceLeftover(std::string_view name, std::string_view target);

}  // namespace engine
