// Files the command line reads and writes, where every failure comes back as
// a reason (the system's own words for errno) instead of as silence, and the
// one form in which an error line quotes text it could not make sense of.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fy {

// Writes `bytes` to `path`, replacing it. The open, every write, the flush
// and the close are checked: a full device fails at one of them, and a
// failure after the open leaves what was written so far.
bool WriteFileChecked(const std::string& path, std::string_view bytes, std::string& reason);

// Replaces `path` with `bytes` so that it is either the old file or the new
// one, whatever happens on the way: the bytes go to a new file beside it
// (same folder, so the same device), which is flushed to the device and
// then renamed over `path`. A write that fails (a full device, a folder
// that may not be written) removes the new file and leaves the old one as
// it was. A link is followed to the file it names, which is the one
// replaced; an existing path that is not a regular file is refused.
bool ReplaceFileChecked(const std::string& path, std::string_view bytes, std::string& reason);

// Where a write to a path would land. A file that is there is known by its
// device and inode, whichever name or link reaches it; a file not there yet
// by the device and inode of the folder it would be made in (whatever path
// reaches the folder: a linked folder, `a/..`) and its name, found through
// any dangling link to the name the write would create.
struct WriteTarget {
    bool exists = false;
    bool regular = false;  // an existing regular file
    bool folder = false;   // an existing folder
    // The file's when it exists, else its folder's.
    unsigned long long device = 0, inode = 0;
    std::string path;        // the path, or the name a dangling link would create
    std::string folderPath;  // a file not there yet: its folder, as `path` names it
};

// False with the reason when no write could land: a folder on the way is
// missing or not a folder, or links go round in a loop.
bool ResolveWriteTarget(const std::string& path, WriteTarget& out, std::string& reason);

// Whether two targets are one file: the same inode, or the same name in the
// same folder.
bool SameFile(const WriteTarget& a, const WriteTarget& b);

// Whether `path` could be created or replaced now, checked without creating
// anything: its folder exists, is a folder and may be written, and the path
// is not itself a folder or a file that may not be written. A dangling link
// is checked where it points, as the write follows it. It cannot know that
// a device will fill up; the write itself says that.
bool CanWriteFile(const std::string& path, std::string& reason);
// The same for a target already resolved.
bool CanWriteTarget(const WriteTarget& target, std::string& reason);

// Reads all of `path` into `out` when it is a regular file or a pipe of at
// most `limit` bytes. Anything else (a folder, a device, a larger file, a
// pipe that keeps going) is refused having read at most `limit` + 1 bytes.
bool ReadFileBounded(const std::string& path, size_t limit, std::string& out, std::string& reason);

// `text` as an error line may quote it: every control byte (a NUL, a line
// break, an escape) is written as \xNN, so the line stays one line and is
// never cut short. Other bytes, UTF-8 included, are kept.
std::string Printable(std::string_view text);

// The system's text for an errno value.
std::string ErrnoText(int code);

}  // namespace fy
