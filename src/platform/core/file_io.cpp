// Checked file reading and writing, on the POSIX calls (the web build's C
// library has them too).
#include "platform/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fy {

std::string ErrnoText(int code) {
    const char* text = std::strerror(code);
    return text ? text : "error " + std::to_string(code);
}

bool WriteFileChecked(const std::string& path, std::string_view bytes, std::string& reason) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        reason = ErrnoText(errno);
        return false;
    }
    // The first failure is the one worth naming: a flush or close after a
    // failed write would only report the same full device again.
    int failure = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        failure = errno ? errno : EIO;
    if (std::fflush(f) != 0 && !failure) failure = errno ? errno : EIO;
    if (std::fclose(f) != 0 && !failure) failure = errno ? errno : EIO;
    if (failure) reason = ErrnoText(failure);
    return failure == 0;
}

namespace {

// Writes all of `bytes` to `fd`; 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (put == 0) return EIO;
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return 0;
}

// A path's folder and name, as the system splits them: at the last '/'.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view NameOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool ResolveWriteTarget(const std::string& path, WriteTarget& out, std::string& reason) {
    out = WriteTarget{};
    if (path.empty()) {
        reason = ErrnoText(ENOENT);
        return false;
    }
    std::string at = path;
    // As many links as the system itself follows before it calls it a loop.
    for (int links = 0; links <= 40; ++links) {
        // The name itself first: most outputs are new files or plain ones,
        // and only a link needs a second look at where it points.
        struct stat st {};
        bool there = ::lstat(at.c_str(), &st) == 0;
        const bool isLink = there && S_ISLNK(st.st_mode);
        if (isLink) there = ::stat(at.c_str(), &st) == 0;
        if (there) {
            out.exists = true;
            out.regular = S_ISREG(st.st_mode);
            out.folder = S_ISDIR(st.st_mode);
            out.device = static_cast<unsigned long long>(st.st_dev);
            out.inode = static_cast<unsigned long long>(st.st_ino);
            out.path = std::move(at);
            return true;
        }
        if (errno != ENOENT) {
            reason = ErrnoText(errno);
            return false;
        }
        // A dangling link: the write follows it and creates its target,
        // which a relative link names from its own folder.
        if (isLink) {
            std::error_code ec;
            std::string target = std::filesystem::read_symlink(at, ec).string();
            if (ec) {
                reason = ErrnoText(ec.value());
                return false;
            }
            at = (!target.empty() && target.front() == '/') || at.find('/') == std::string::npos
                     ? target
                     : FolderOf(at) + "/" + target;
            continue;
        }
        // A new name.
        std::string folder = FolderOf(at);
        if (::stat(folder.c_str(), &st) != 0) {
            reason = ErrnoText(errno);
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            reason = ErrnoText(ENOTDIR);
            return false;
        }
        out.device = static_cast<unsigned long long>(st.st_dev);
        out.inode = static_cast<unsigned long long>(st.st_ino);
        out.path = std::move(at);
        out.folderPath = std::move(folder);
        return true;
    }
    reason = ErrnoText(ELOOP);
    return false;
}

bool ReplaceFileChecked(const std::string& path, std::string_view bytes, std::string& reason) {
    WriteTarget target;
    if (!ResolveWriteTarget(path, target, reason)) return false;
    std::string final = target.path;
    mode_t mode = 0;
    if (target.exists) {
        if (!target.regular) {
            reason = target.folder ? ErrnoText(EISDIR) : "not a regular file";
            return false;
        }
        // The file a link names, by its own path: the rename replaces that
        // one and leaves the link as it is.
        std::error_code ec;
        std::filesystem::path real = std::filesystem::canonical(path, ec);
        if (ec) {
            reason = ErrnoText(ec.value());
            return false;
        }
        final = real.string();
        struct stat st {};
        if (::stat(final.c_str(), &st) == 0) mode = st.st_mode & 07777;
    } else {
        // A new file gets the mode any new file of this process would, and
        // is always its owner's to read and write again (the browser's file
        // system reports a mask that would leave it none).
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = (0666 & ~mask) | S_IRUSR | S_IWUSR;
    }
    std::string temp = FolderOf(final) + "/." + std::string(NameOf(final)) + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    int failure = WriteAll(fd, bytes);
    if (!failure && ::fchmod(fd, mode) != 0) failure = errno;
    // On the device before the rename, or a crash could leave the new name
    // on an empty file.
    if (!failure && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) failure = errno;
    if (::close(fd) != 0 && !failure) failure = errno ? errno : EIO;
    if (!failure && ::rename(temp.c_str(), final.c_str()) != 0) failure = errno;
    if (failure) {
        ::unlink(temp.c_str());
        reason = ErrnoText(failure);
        return false;
    }
    // The rename itself on the device: the folder flushed (best effort; not
    // every system lets a folder be opened for it).
    int folder = ::open(FolderOf(final).c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool SameFile(const WriteTarget& a, const WriteTarget& b) {
    if (a.exists != b.exists || a.device != b.device || a.inode != b.inode) return false;
    return a.exists || NameOf(a.path) == NameOf(b.path);
}

bool CanWriteFile(const std::string& path, std::string& reason) {
    WriteTarget target;
    return ResolveWriteTarget(path, target, reason) && CanWriteTarget(target, reason);
}

bool CanWriteTarget(const WriteTarget& target, std::string& reason) {
    if (target.exists) {
        if (target.folder) {
            reason = ErrnoText(EISDIR);
            return false;
        }
        if (::access(target.path.c_str(), W_OK) != 0) {
            reason = ErrnoText(errno);
            return false;
        }
        return true;
    }
    // A file is made in a folder through write and search permission both.
    if (::access(target.folderPath.c_str(), W_OK | X_OK) != 0) {
        reason = ErrnoText(errno);
        return false;
    }
    return true;
}

bool ReadFileBounded(const std::string& path, size_t limit, std::string& out, std::string& reason) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The kind is read from the open file, not the name, so that a file
    // swapped in between the two cannot slip past.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = ErrnoText(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        reason = ErrnoText(EISDIR);
        return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        reason = "not a regular file or a pipe";
        return false;
    }
    auto tooLarge = [&] {
        reason = "larger than " + std::to_string(limit) + " bytes";
        out.clear();
        return false;
    };
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limit)
        return tooLarge();
    // A pipe, or a file that grows while it is read, stops one byte past the
    // limit: enough to know it is too large.
    char chunk[1 << 16];
    while (out.size() <= limit) {
        size_t want = std::min(sizeof chunk, limit + 1 - out.size());
        ssize_t got = ::read(fd, chunk, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = ErrnoText(errno);
            out.clear();
            return false;
        }
        if (got == 0) return true;
        out.append(chunk, static_cast<size_t>(got));
    }
    return tooLarge();
}

std::string Printable(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace fy
