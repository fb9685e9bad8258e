#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Whole-file helpers. Every file that holds progress is written through
// WriteFileAtomic, so a crash mid-write leaves the old file or the new one.
bool FileExists(const std::string& path);
std::optional<std::string> ReadFile(const std::string& path);
// Writes a temporary file beside the target, flushes it to disk and renames it
// over the target. Returns false (with an error line) when any step fails; the
// old file is then untouched.
bool WriteFileAtomic(const std::string& path, const std::string& contents);
// How many WriteFileAtomic calls have failed since the program started: whoever
// tells the player that progress was not saved watches it go up.
std::uint64_t FailedAtomicWrites();
bool CopyFileOver(const std::string& from, const std::string& to);
bool RenameFile(const std::string& from, const std::string& to);

// Test hook: called after the temporary file is written and flushed, before the
// rename; returning false stops the write there, as a crash at that moment would.
using AtomicWriteHook = std::function<bool(const std::string& target)>;
void SetAtomicWriteHookForTests(AtomicWriteHook hook);

}  // namespace engine
