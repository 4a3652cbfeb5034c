#include "platform/engine/FileReplace.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr std::string_view kTempMark = ".tmp-";

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string RandomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[10] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // O_EXCL still keeps the name ours; this only makes a clash likelier.
        const unsigned long mix = static_cast<unsigned long>(::getpid()) * 2654435761u ^
                                  static_cast<unsigned long>(::time(nullptr));
        std::memcpy(bytes, &mix, sizeof mix < sizeof bytes ? sizeof mix : sizeof bytes);
    }
    std::string s;
    for (unsigned char b : bytes) s += kLetters[b % (sizeof kLetters - 1)];
    return s;
}

std::string ErrorText(std::string_view what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

}  // namespace

bool IsReplaceLeftover(std::string_view name, std::string_view target) {
    return name.size() > target.size() + kTempMark.size() && name.substr(0, target.size()) == target &&
           name.substr(target.size(), kTempMark.size()) == kTempMark;
}

std::string ReplaceFileAt(int folderFd, std::string_view name, std::string_view bytes, ReplaceHook hook) {
    const std::string target(name);
    struct stat st {};
    if (::fstatat(folderFd, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return "the file is a link";

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = target + std::string(kTempMark) + RandomSuffix();
        fd = ::openat(folderFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return ErrorText("cannot create a temporary file", errno);

    const size_t half = bytes.size() / 2;
    bool ok = WriteAll(fd, bytes.data(), half);
    if (ok && hook) hook(ReplaceStep::TempHalfWritten);
    ok = ok && WriteAll(fd, bytes.data() + half, bytes.size() - half);
    int error = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlinkat(folderFd, temp.c_str(), 0);
        return ErrorText("cannot write the temporary file", error);
    }
    if (hook) hook(ReplaceStep::TempWritten);
    if (::renameat(folderFd, temp.c_str(), folderFd, target.c_str()) != 0) {
        error = errno;
        ::unlinkat(folderFd, temp.c_str(), 0);
        return ErrorText("cannot replace the file", error);
    }
    if (hook) hook(ReplaceStep::Renamed);
    // The rename itself is only on disk once the folder is synced.
    if (::fsync(folderFd) != 0) return ErrorText("cannot sync the folder", errno);
    return {};
}

int OpenFolderNoLinks(const std::filesystem::path& root, const std::filesystem::path& relative, bool create) {
    if (create) {
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
    }
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    for (const auto& part : relative.lexically_normal()) {
        const std::string step = part.string();
        if (step.empty() || step == ".") continue;
        if (step == ".." || step.find('/') != std::string::npos) {
            ::close(fd);
            errno = EINVAL;
            return -1;
        }
        int next = ::openat(fd, step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create) {
            if (::mkdirat(fd, step.c_str(), 0700) == 0 || errno == EEXIST)
                next = ::openat(fd, step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        const int error = errno;
        ::close(fd);
        if (next < 0) {
            errno = error;
            return -1;
        }
        fd = next;
    }
    return fd;
}

std::string ReplaceFileUnder(const std::filesystem::path& root, const std::filesystem::path& inside,
                             std::string_view bytes) {
    const int folder = OpenFolderNoLinks(root, inside.parent_path(), true);
    if (folder < 0) return ErrorText("its folder cannot be used", errno);
    std::string error = ReplaceFileAt(folder, inside.filename().string(), bytes);
    ::close(folder);
    return error;
}

}  // namespace engine
