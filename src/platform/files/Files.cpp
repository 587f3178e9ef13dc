// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/context/Context.h"

namespace platform::files {

namespace {

struct InstalledDiskPart {
  Disk* disk = nullptr;
};

struct InstalledMemoryFolderPart {
  MemoryFolder* folder = nullptr;
};

// The installed memory folder when it covers `path`, else null.
MemoryFolder* MemoryFolderFor(const std::string& path) {
  Context* context = Context::Find();
  MemoryFolder* folder = context ? context->Get<InstalledMemoryFolderPart>().folder : nullptr;
  return folder && folder->Covers(path) ? folder : nullptr;
}

Failure MissingFailure() { return {ENOENT, std::strerror(ENOENT)}; }

Failure TooLarge(size_t maxBytes) { return {0, "larger than " + std::to_string(maxBytes) + " bytes"}; }

Disk& CurrentDisk() {
  static Disk real;  // fails nowhere and keeps nothing
  Disk* installed = InstalledDisk();
  return installed ? *installed : real;
}

Failure SystemFailure() {
  const int error = errno;
  return {error, std::strerror(error)};
}

Failure FromErrno(const std::string& what) {
  const int error = errno;
  return {error, what + ": " + std::strerror(error)};
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links from `path` to the file they end at, which need not exist yet.
bool ResolveLinks(std::string path, std::string& resolved, Failure& failure) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) {
        failure = FromErrno(Quoted(path));
        return false;
      }
      resolved = path;
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      resolved = path;
      return true;
    }
    std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<size_t>(length) >= target.size()) {
      failure = length < 0 ? FromErrno(Quoted(path)) : Failure{0, Quoted(path) + ": the link changed while read"};
      return false;
    }
    std::string next(target.data(), static_cast<size_t>(length));
    path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
  }
  failure = {ELOOP, Quoted(path) + ": " + std::strerror(ELOOP)};
  return false;
}

Failure WriteAll(int fd, std::string_view bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0) {
      return {0, Quoted(path) + ": nothing written"};
    } else if (errno != EINTR) {
      return FromErrno(Quoted(path));
    }
  }
  return {};
}

int SyncRetrying(int fd) {
  int result = 0;
  while ((result = ::fsync(fd)) != 0 && errno == EINTR) {
  }
  return result;
}

// The process's umask, read where the kernel tells it (Linux 4.7 on) so as not to change it
// under other threads; elsewhere set and put back.
mode_t CurrentUmask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A save killed midway leaves its temporary (NAME.tmp.XXXXXX) behind. Each save holds a lock
// on its own while it lives, so one that can be locked belongs to no live save; the moment
// between a temporary's creation and its lock is covered by leaving alone any changed lately.
void RemoveDeadTemporaries(const std::string& target) {
  constexpr time_t kLately = 2;  // seconds
  const std::string folder = FolderOf(target), prefix = NameOf(target) + ".tmp.";
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {}, named {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_mtime + kLately < std::time(nullptr) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 && named.st_ino == info.st_ino &&
        named.st_dev == info.st_dev) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
  ::closedir(entries);
}

// Flushes the folder's entry list, so the rename itself survives a power loss. File systems that
// cannot flush a folder say EINVAL; there is nothing more to do on them.
Failure FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FromErrno(Quoted(folder));
  Failure failure;
  if (SyncRetrying(fd) != 0 && errno != EINVAL) failure = FromErrno(Quoted(folder));
  ::close(fd);
  return failure;
}

}  // namespace


ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(other.fd_), held_(std::move(other.held_)), heldOffset_(other.heldOffset_) {
  other.fd_ = -1;
}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
    held_ = std::move(other.held_);
    heldOffset_ = other.heldOffset_;
  }
  return *this;
}

ReadableFile::~ReadableFile() {
  if (fd_ >= 0) ::close(fd_);
}

long ReadableFile::Read(void* into, size_t size) {
  if (held_) {
    const size_t n = std::min(size, held_->size() - heldOffset_);
    std::memcpy(into, held_->data() + heldOffset_, n);
    heldOffset_ += n;
    return static_cast<long>(n);
  }
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd_, static_cast<char*>(into) + done, size - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<long>(done);
}

OpenResult OpenForReading(const std::string& path) {
  if (const MemoryFolder* folder = MemoryFolderFor(path)) {
    std::shared_ptr<const std::string> held = folder->Find(path);
    if (!held) return {ReadableFile(), MissingFailure()};
    return {ReadableFile(std::move(held)), {}};
  }
  // Without O_NONBLOCK the open of a FIFO waits for a writer that never comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return {ReadableFile(), SystemFailure()};
  ReadableFile file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {ReadableFile(), SystemFailure()};
  if (!S_ISREG(info.st_mode)) return {ReadableFile(), {0, "not a regular file"}};
  return {std::move(file), {}};
}

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes) {
  if (const MemoryFolder* folder = MemoryFolderFor(path)) {
    const std::shared_ptr<const std::string> held = folder->Find(path);
    if (!held) return {{}, MissingFailure()};
    if (held->size() > maxBytes) return {{}, TooLarge(maxBytes)};
    return {*held, {}};
  }
  OpenResult opened = OpenForReading(path);
  if (opened.failure) return {{}, std::move(opened.failure)};
  struct stat info {};
  if (::fstat(opened.file.Descriptor(), &info) != 0) return {{}, SystemFailure()};
  const auto tooLarge = [&] { return TooLarge(maxBytes); };
  if (static_cast<uintmax_t>(info.st_size) > maxBytes) return {{}, tooLarge()};
  // One byte more than the size tells a file that grew while read from one that did not.
  std::string bytes(static_cast<size_t>(info.st_size) + 1, '\0');
  const long got = opened.file.Read(bytes.data(), bytes.size());
  if (got < 0) return {{}, SystemFailure()};
  bytes.resize(static_cast<size_t>(got));
  if (bytes.size() > static_cast<size_t>(info.st_size)) {
    // Grown since: read on, still within the bound.
    char block[65536];
    for (long more; (more = opened.file.Read(block, sizeof block)) > 0;) {
      if (bytes.size() + static_cast<size_t>(more) > maxBytes) return {{}, tooLarge()};
      bytes.append(block, static_cast<size_t>(more));
    }
  }
  if (bytes.size() > maxBytes) return {{}, tooLarge()};
  return {std::move(bytes), {}};
}

Result<FileStamp> StampOf(const std::string& path) {
  if (const MemoryFolder* folder = MemoryFolderFor(path)) return folder->StampOf(path);
  std::error_code error;
  const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path, error);
  const uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
  if (error) return Failure{error.value(), error.message()};
  return FileStamp{modified, size};
}

Failure ReplaceFile(const std::string& path, std::string_view bytes) {
  if (MemoryFolder* folder = MemoryFolderFor(path)) {
    folder->Put(path, std::string(bytes));
    return {};
  }
  // Past a file-size limit (ulimit -f) the kernel would kill the process with SIGXFSZ; ignored,
  // the write fails with EFBIG instead and the caller can say so.
  static const bool limitSignalIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  (void)limitSignalIgnored;
  std::string target;
  Failure failure;
  if (!ResolveLinks(path, target, failure)) return failure;
  // A new file is readable by all, as the umask allows; a file there keeps its own mode.
  mode_t mode = 0644 & ~CurrentUmask();
  struct stat old {};
  if (::lstat(target.c_str(), &old) == 0) {
    // Through a link only a regular file is replaced: a link to a device, a FIFO or a folder (a
    // player who linked the record to /dev/null to keep it from being saved) is left as it is,
    // where replacing it would put a file in place of /dev/null. Whatever stands at the path
    // itself is the file's own place and gets the file.
    if (!S_ISREG(old.st_mode) && target != path)
      return {0, Quoted(target) + ": not a regular file; left as it is"};
    if (S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
  } else if (errno != ENOENT) {
    return FromErrno(Quoted(target));
  }
  RemoveDeadTemporaries(target);

  // A stand-in disk fails where the real one would: a read-only folder when the temporary is
  // created, a full one when it is written.
  Disk& disk = CurrentDisk();
  const std::string creating = "cannot create a temporary file beside " + Quoted(target);
  if (const int refused = disk.RefusesCreating()) return {refused, creating + ": " + std::strerror(refused)};
  // mkostemp creates the name with O_EXCL: a file or link planted under it is never opened.
  std::string temporary = target + ".tmp.XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return FromErrno(creating);
  // Held while the temporary lives, so a later save tells it from one a killed save left.
  ::flock(fd, LOCK_EX);
  if (::fchmod(fd, mode) != 0) failure = FromErrno(Quoted(temporary));
  if (const int refused = failure ? 0 : disk.RefusesWriting()) failure = {refused, Quoted(temporary) + ": " + std::strerror(refused)};
  if (!failure) failure = WriteAll(fd, bytes, temporary);
  if (!failure && SyncRetrying(fd) != 0) failure = FromErrno(Quoted(temporary));
  if (!failure) disk.Written();
  if (::close(fd) != 0 && !failure) failure = FromErrno(Quoted(temporary));
  if (!failure && ::rename(temporary.c_str(), target.c_str()) != 0) {
    failure = FromErrno("renaming " + Quoted(temporary) + " to " + Quoted(target));
  }
  if (failure) {
    ::unlink(temporary.c_str());
    return failure;
  }
  return FlushFolder(FolderOf(target));
}

Disk::~Disk() = default;

MemoryFolder::MemoryFolder(std::string folder) : folder_(std::move(folder)) {}

bool MemoryFolder::Covers(const std::string& path) const {
  return path.size() > folder_.size() && path.compare(0, folder_.size(), folder_) == 0 && path[folder_.size()] == '/';
}

void MemoryFolder::Put(const std::string& path, std::string bytes) {
  std::lock_guard lock(mutex_);
  files_[path] = {std::make_shared<const std::string>(std::move(bytes)), ++puts_};
}

void MemoryFolder::Remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  files_.erase(path);
}

std::shared_ptr<const std::string> MemoryFolder::Find(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : found->second.bytes;
}

Result<FileStamp> MemoryFolder::StampOf(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = files_.find(path);
  if (found == files_.end()) return MissingFailure();
  // Long settled, as far as a cache can tell, and told apart from every other version.
  const auto modified = std::filesystem::file_time_type::min() + std::chrono::nanoseconds(found->second.version);
  return FileStamp{modified, found->second.bytes->size()};
}

void InstallMemoryFolder(MemoryFolder* folder) { Context::Current().Get<InstalledMemoryFolderPart>().folder = folder; }

void InstallDisk(Disk* disk) { Context::Current().Get<InstalledDiskPart>().disk = disk; }

Disk* InstalledDisk() {
  Context* context = Context::Find();
  return context ? context->Get<InstalledDiskPart>().disk : nullptr;
}

}  // namespace platform::files
