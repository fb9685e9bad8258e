#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {

// Whole-file helpers. Every file that holds progress is written through
// WriteFileAtomic, so a crash mid-write leaves the old file or the new one.
bool FileExists(const std::string& path);
std::optional<std::string> ReadFile(const std::string& path);
// Writes a temporary file beside the target, flushes it to disk and renames it
// over the target. Returns false (with an error line) when any step fails; the
// old file is then untouched.
bool WriteFileAtomic(const std::string& path, const std::string& contents);
// Keeps `contents` (a file just read and found good) as the backup copy `backup`, unless
// the copy holds these bytes already. With background writes on, the copy is written on
// a thread of its own, so the caller does not wait for the disk: in the order given, as
// WriteFileAtomic writes, and every helper here waits for a write still pending to the
// path it is given; the program waits for all of them at exit. A crash before then loses
// only the copy's refresh: the file it copies is on disk already.
void KeepBackupCopy(const std::string& backup, const std::string& contents);
// Off by default (tests see each copy written when they ask for it); the game turns it on.
void SetBackgroundWrites(bool on);
// Waits until every background write handed over so far is done.
void FinishBackgroundWrites();
// How many WriteFileAtomic calls have failed since the program started: whoever
// tells the player that progress was not saved watches it go up.
std::uint64_t FailedAtomicWrites();
// Sets the count back to none, so each test starts as a fresh process would.
void ResetFailedAtomicWritesForTests();
// When the file was last written, in local time; nullopt when it cannot be told.
std::optional<DateTime> LastWriteTime(const std::string& path);
bool CopyFileOver(const std::string& from, const std::string& to);
bool RenameFile(const std::string& from, const std::string& to);

// Keeps `contents` (a file that could not be read) beside `path` as
// "<path>.corrupt-YYYYMMDD-HHMMSS" (local time, "-2", "-3"... when that name is
// taken), written atomically, and removes all but the newest five such copies.
// Returns the copy's file name without its folder, or empty when it could not be written.
std::string KeepCorruptCopy(const std::string& path, const std::string& contents);
// Moves what stands at `path` and is no file (a folder, a symlink loop) aside under
// the name KeepCorruptCopy would give, so a file can be written there. Returns
// that name without its folder, or empty when the move failed.
std::string MoveAsideAsCorrupt(const std::string& path);
// Removes the temporary files a killed write left in `folder` (their names carry
// ".tmp-"); only safe while no other process writes there.
void RemoveStaleTemporaryFiles(const std::string& folder);

// Test hook: called before every rename (of WriteFileAtomic, after the temporary
// file is written and flushed, and of RenameFile); returning false stops there, as
// a crash at that moment would.
using AtomicWriteHook = std::function<bool(const std::string& target)>;
void SetAtomicWriteHookForTests(AtomicWriteHook hook);

}  // namespace engine
