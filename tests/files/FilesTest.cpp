// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The file service against odd files: FIFOs, devices, folders, huge sparse files, links, planted
// temporaries, two writers at once and a file-size limit.
#include "platform/files/Files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <future>
#include <thread>

#include "support/TestSupport.h"

namespace files = platform::files;
namespace fs = std::filesystem;

// Faults beneath the file service, for the saves of the tests that set them: this program's own
// fsync and write stand in for the C library's, and hand each call on once its fault is used up.
namespace {
std::atomic<int> interruptedWrites{0};  // writes to a file that fail with EINTR first
std::atomic<int> interruptedSyncs{0};   // fsyncs of a file that fail with EINTR first
std::atomic<int> folderSyncError{0};    // errno the next fsync of a folder fails with
}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    if (const int error = folderSyncError.exchange(0)) {
      errno = error;
      return -1;
    }
  } else if (interruptedSyncs > 0) {
    --interruptedSyncs;
    errno = EINTR;
    return -1;
  }
  return real(fd);
}

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
  static const auto real = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
  if (fd > 2 && interruptedWrites > 0) {
    --interruptedWrites;
    errno = EINTR;
    return -1;
  }
  return real(fd, bytes, size);
}

namespace {

// Checks ReadWholeFile, OpenForReading and ReplaceFile on real files in a temporary folder for
// each test. A Failure tests true when something went wrong, so EXPECT_FALSE on one means success.
// The read tests cover the size limit, odd file kinds and missing paths. The replace tests check
// both the content and, through the sorted names from Entries, that no temporary stays behind.
// Cases that could hang or kill the test run happen on another thread or in a child process.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReadWholeFile, ReadsARegularFileAndFollowsLinks) {
  test::TempDir dir;
  // The explicit length keeps the zero byte. The file has exactly 3 bytes, so the read also shows
  // that the limit is inclusive.
  test::WriteFile(dir / "a", std::string("x\0y", 3));
  fs::create_symlink("a", dir / "link");
  for (const char* name : {"a", "link"}) {
    const files::ReadResult read = files::ReadWholeFile((dir / name).string(), 3);
    EXPECT_FALSE(read.failure) << name << ": " << read.failure.reason;
    EXPECT_EQ(read.bytes, std::string("x\0y", 3)) << name;
  }
}

TEST(ReadWholeFile, RefusesWhatIsNotARegularFileOfBoundedSizeWithoutWaiting) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink("/dev/zero", dir / "zero");
  test::WriteFile(dir / "big", "");
  // 4 GiB is 2^32, so a size cut to 32 bits would come out as 0 and slip under the limit.
  ASSERT_EQ(::truncate((dir / "big").c_str(), off_t{4} << 30), 0);  // sparse: nothing on the disk
  test::WriteFile(dir / "four", "1234");
  struct Case {
    const char* name;
    const char* reason;
  };
  for (const Case& c : {Case{"fifo", "not a regular file"}, Case{"folder", "not a regular file"},
                        Case{"zero", "not a regular file"}, Case{"big", "larger than 3 bytes"},
                        Case{"four", "larger than 3 bytes"}}) {
    const std::string path = (dir / c.name).string();
    // Runs on its own thread because opening a FIFO for reading normally waits for a writer, which
    // would hang the whole test.
    auto reading = std::async(std::launch::async, [path] { return files::ReadWholeFile(path, 3); });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Let a blocked open of the FIFO go before failing.
      ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
      // The write end had to be opened first: the future's destructor waits for its thread, so
      // leaving here with the read still blocked would never finish.
      FAIL() << c.name << " blocked the read";
    }
    const files::ReadResult read = reading.get();
    EXPECT_EQ(read.failure.reason, c.reason) << c.name;
    // These refusals are the file service's own decision, not a failed system call, so there is no
    // errno value.
    EXPECT_EQ(read.failure.error, 0) << c.name;
    EXPECT_TRUE(read.bytes.empty()) << c.name;
  }
}

TEST(ReadWholeFile, AMissingFileIsToldApart) {
  test::TempDir dir;
  EXPECT_TRUE(files::ReadWholeFile((dir / "none").string(), 10).failure.Missing());
  EXPECT_TRUE(files::OpenForReading((dir / "none" / "deeper").string()).failure.Missing());
  test::WriteFile(dir / "file", "");
  // Here a regular file stands where a folder is needed. The system reports that as ENOTDIR, not
  // ENOENT, and it must count as missing too.
  const files::OpenResult notFolder = files::OpenForReading((dir / "file" / "deeper").string());
  EXPECT_TRUE(notFolder.failure.Missing()) << notFolder.failure.reason;
}

// The folder stands in for its part of the disk whole: what it does not hold is missing there
// even where the disk has a file, and paths beside it are the disk's.
TEST(MemoryFolder, AnswersForItsFolderAndLeavesTheRestToTheDisk) {
  test::TempDir dir;
  const std::string folderPath = (dir / "data").string(), held = folderPath + "/images/a.png",
                    onDiskOnly = folderPath + "/b", beside = (dir / "data2").string();
  test::WriteFile(onDiskOnly, "disk");
  test::WriteFile(beside, "disk");
  files::MemoryFolder folder(folderPath);
  folder.Put(held, std::string("x\0y", 3));
  files::InstallMemoryFolder(&folder);

  EXPECT_EQ(files::ReadWholeFile(held, 3).bytes, std::string("x\0y", 3));
  EXPECT_EQ(files::ReadWholeFile(held, 2).failure.reason, "larger than 2 bytes");
  files::OpenResult opened = files::OpenForReading(held);
  ASSERT_FALSE(opened.failure) << opened.failure.reason;
  char bytes[4] = {};
  EXPECT_EQ(opened.file.Read(bytes, 2), 2);
  EXPECT_EQ(opened.file.Read(bytes + 2, 2), 1) << "the rest, then the end";
  EXPECT_EQ(opened.file.Read(bytes, 2), 0);
  EXPECT_TRUE(files::ReadWholeFile(onDiskOnly, 10).failure.Missing());
  EXPECT_TRUE(files::OpenForReading(onDiskOnly).failure.Missing());
  EXPECT_TRUE(files::StampOf(onDiskOnly).Why().Missing());
  EXPECT_EQ(files::ReadWholeFile(beside, 10).bytes, "disk");

  // A replace lands in the folder, and changes the stamp even at the same size.
  const files::FileStamp before = *files::StampOf(held);
  ASSERT_FALSE(files::ReplaceFile(held, "xyz"));
  EXPECT_EQ(files::ReadWholeFile(held, 3).bytes, "xyz");
  EXPECT_EQ(files::StampOf(held)->size, 3u);
  EXPECT_NE(files::StampOf(held)->modified, before.modified);
  EXPECT_EQ(test::ReadFile(onDiskOnly), "disk");
  EXPECT_FALSE(fs::exists(dir / "data" / "images"));

  files::InstallMemoryFolder(nullptr);
  EXPECT_EQ(files::ReadWholeFile(onDiskOnly, 10).bytes, "disk");
  EXPECT_TRUE(files::ReadWholeFile(held, 10).failure.Missing());
}

TEST(ReplaceFile, WritesTheBytesAndLeavesNothingElse) {
  test::TempDir dir;
  const std::string path = (dir / "record").string();
  ASSERT_FALSE(files::ReplaceFile(path, "first"));
  // Replaces an existing file, with a leading zero byte that would cut the content to nothing if
  // it were handled as a C string.
  ASSERT_FALSE(files::ReplaceFile(path, std::string("\0second", 7)));
  EXPECT_EQ(test::ReadFile(path), std::string("\0second", 7));
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"record"});
}

TEST(ReplaceFile, ALinkStaysAndTheFileItLeadsToIsReplaced) {
  test::TempDir dir;
  fs::create_directory(dir / "elsewhere");
  fs::create_directory(dir / "data");
  test::WriteFile(dir / "elsewhere" / "record", "old");
  fs::create_symlink("../elsewhere/record", dir / "data" / "record");  // relative to the link's folder
  fs::create_symlink("record", dir / "data" / "twice");                // a link to the link
  fs::create_symlink("../elsewhere/new", dir / "data" / "dangling");

  // Two links deep: twice leads to record, which leads to elsewhere/record. Renaming a new file
  // over the path as given would destroy the link instead.
  ASSERT_FALSE(files::ReplaceFile((dir / "data" / "twice").string(), "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "data" / "twice"));
  EXPECT_TRUE(fs::is_symlink(dir / "data" / "record"));
  EXPECT_EQ(test::ReadFile(dir / "elsewhere" / "record"), "new");

  // The target does not exist yet; the link must still be followed and the file created where it
  // points.
  ASSERT_FALSE(files::ReplaceFile((dir / "data" / "dangling").string(), "made"));
  EXPECT_EQ(test::ReadFile(dir / "elsewhere" / "new"), "made");
  EXPECT_EQ(Entries(dir / "elsewhere"), (std::vector<std::string>{"new", "record"}));
}

TEST(ReplaceFile, APlantedTemporaryIsNeitherFollowedNorUsed) {
  test::TempDir dir;
  test::WriteFile(dir / "victim", "keep");
  const std::string path = (dir / "record").string();
  // Writing through a predictable temporary name would overwrite victim by way of this link.
  fs::create_symlink(dir / "victim", path + ".tmp");
  // The literal name with its X characters is taken as well, and must be left as it is.
  test::WriteFile(path + ".tmp.XXXXXX", "the template itself");
  ASSERT_FALSE(files::ReplaceFile(path, "data"));
  EXPECT_EQ(test::ReadFile(path), "data");
  EXPECT_EQ(test::ReadFile(dir / "victim"), "keep");
  EXPECT_EQ(test::ReadFile(path + ".tmp.XXXXXX"), "the template itself");
}

TEST(ReplaceFile, AFailureNamesThePathAndKeepsTheOldFile) {
  test::TempDir dir;
  const std::string path = (dir / "record").string();
  test::WriteFile(path, "old");
  test::AsOrdinaryUser(dir.Path(), [&] {
    ::chmod(dir.Path().c_str(), 0555);
    const files::Failure failure = files::ReplaceFile(path, "new");
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(failure.error, EACCES);
    EXPECT_NE(failure.reason.find("\"" + path + "\""), std::string::npos) << failure.reason;
    EXPECT_NE(failure.reason.find("Permission denied"), std::string::npos) << failure.reason;
    EXPECT_EQ(test::ReadFile(path), "old");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"record"});
  });
}

TEST(ReplaceFile, AnInterruptedWriteOrSyncAndAFolderThatCannotBeSyncedAreNoFailures) {
  test::TempDir dir;
  const std::string path = (dir / "record").string();
  interruptedWrites = 2;
  interruptedSyncs = 2;
  folderSyncError = EINVAL;  // as file systems that cannot flush a folder answer
  const files::Failure failure = files::ReplaceFile(path, "whole");
  EXPECT_FALSE(failure) << failure.reason;
  EXPECT_EQ(test::ReadFile(path), "whole");
  EXPECT_EQ(interruptedWrites + interruptedSyncs + folderSyncError, 0) << "every fault was met";
  // A folder that fails to flush for another reason is a failure: the rename may not last.
  folderSyncError = EIO;
  EXPECT_EQ(files::ReplaceFile(path, "again").error, EIO);
}

// Only a regular file, or none yet, is replaced through a link: a FIFO or a folder at the end of
// the links (a device node, as /dev/null, is refused the same way) stays what it was. What
// stands at the path itself is replaced, as it takes nothing from anywhere else.
TEST(ReplaceFile, WhatALinkLeadsToThatIsNotARegularFileIsRefusedAndLeftAsItIs) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "fifo", dir / "to-fifo");
  fs::create_symlink("to-fifo", dir / "to-link-to-fifo");
  fs::create_symlink(dir / "folder", dir / "to-folder");
  struct Case {
    const char* name;
    const char* end;
  };
  for (const Case& c : {Case{"to-fifo", "fifo"}, Case{"to-link-to-fifo", "fifo"}, Case{"to-folder", "folder"}}) {
    SCOPED_TRACE(c.name);
    const files::Failure failure = files::ReplaceFile((dir / c.name).string(), "new");
    EXPECT_EQ(failure.reason, "\"" + (dir / c.end).string() + "\": not a regular file; left as it is");
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
  }
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"fifo", "folder", "to-fifo", "to-folder", "to-link-to-fifo"}));
  ASSERT_FALSE(files::ReplaceFile((dir / "fifo").string(), "new"));
  EXPECT_EQ(test::ReadFile(dir / "fifo"), "new");
}

TEST(ReplaceFile, ANewFileGets0644LessTheUmaskAndAFileThereKeepsItsMode) {
  test::TempDir dir;
  test::AsOrdinaryUser(dir.Path(), [&] {
    struct Case {
      mode_t umask;
      int existing;  // -1: no file yet
      mode_t expected;
    };
    for (const Case& c : {Case{022, -1, 0644}, Case{077, -1, 0600}, Case{002, -1, 0644}, Case{022, 0600, 0600},
                          Case{022, 0640, 0640}, Case{077, 0664, 0664}}) {
      SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << ", file " << c.existing);
      const fs::path path = dir / "record";
      fs::remove(path);
      if (c.existing >= 0) {
        test::WriteFile(path, "old");
        ::chmod(path.c_str(), static_cast<mode_t>(c.existing));
      }
      const mode_t before = ::umask(c.umask);
      const files::Failure failure = files::ReplaceFile(path.string(), "new");
      ::umask(before);
      ASSERT_FALSE(failure) << failure.reason;
      struct stat info {};
      ASSERT_EQ(::stat(path.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, c.expected);
      EXPECT_EQ(test::ReadFile(path), "new") << "the player reads it back";
    }
  });
}

// A save killed midway leaves its temporary; the next save removes it, but not one a live save
// (or one just begun) holds.
TEST(ReplaceFile, TemporariesThatKilledSavesLeftGoAtTheNextSave) {
  test::TempDir dir;
  const std::string path = (dir / "record").string();
  auto old = [](const std::string& name) {
    test::WriteFile(name, "half");
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 60, 0}};
    ::utimensat(AT_FDCWD, name.c_str(), times, 0);
  };
  old(path + ".tmp.dead01");
  old(path + ".tmp.dead02");
  old(path + ".tmp.live01");
  test::WriteFile(path + ".tmp.fresh1", "just made");
  old((dir / "other.tmp.dead03").string());  // another file's
  old(path + ".tmp.toolong");                // not of the pattern
  const int live = ::open((path + ".tmp.live01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  ASSERT_FALSE(files::ReplaceFile(path, "whole"));
  ::close(live);
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"other.tmp.dead03", "record", "record.tmp.fresh1",
                                                           "record.tmp.live01", "record.tmp.toolong"}));
  EXPECT_EQ(test::ReadFile(path), "whole");
}

// The temporary is made beside the file the link leads to, so a link into another file system
// or out of a folder the player cannot write is saved all the same.
TEST(ReplaceFile, ALinkIntoAnotherFileSystemOrOutOfAReadOnlyFolderIsSaved) {
  test::TempDir dir;
  fs::create_directories(dir / "data");
  fs::create_directories(dir / "elsewhere");
  test::WriteFile(dir / "elsewhere" / "record", "old");
  fs::create_symlink(dir / "elsewhere" / "record", dir / "data" / "record");
  test::AsOrdinaryUser(dir.Path(), [&] {
    ::chmod((dir / "data").c_str(), 0555);
    const files::Failure failure = files::ReplaceFile((dir / "data" / "record").string(), "new");
    ::chmod((dir / "data").c_str(), 0755);
    EXPECT_FALSE(failure) << failure.reason;
    EXPECT_EQ(test::ReadFile(dir / "elsewhere" / "record"), "new");
  });
  // /dev/shm is a memory file system of its own where it exists; the temporary folder may not be.
  const fs::path shm = fs::exists("/dev/shm") ? fs::path("/dev/shm") : dir.Path();
  const fs::path other = shm / ("velmora-" + std::to_string(::getpid()) + "-record");
  test::WriteFile(other, "old");
  fs::create_symlink(other, dir / "data" / "across");
  const files::Failure failure = files::ReplaceFile((dir / "data" / "across").string(), "new");
  EXPECT_FALSE(failure) << failure.reason;
  EXPECT_EQ(test::ReadFile(other), "new");
  EXPECT_TRUE(fs::is_symlink(dir / "data" / "across"));
  fs::remove(other);
}

TEST(ReplaceFile, TwoWritersAtOnceLeaveOneWholeFile) {
  test::TempDir dir;
  const std::string path = (dir / "record").string();
  // Different letters and lengths, so a mixed or cut-off result matches neither string.
  const std::string a(4096, 'a'), b(8192, 'b');
  auto writer = [&](const std::string& bytes) {
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(files::ReplaceFile(path, bytes));
  };
  // Each thread gets its own copy of the bytes but shares path by reference, so both must be
  // joined before path goes away.
  std::thread first(writer, a), second(writer, b);
  first.join();
  second.join();
  const std::string left = test::ReadFile(path);
  EXPECT_TRUE(left == a || left == b) << left.size() << " bytes";
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"record"});
}

TEST(ReplaceFile, AFileSizeLimitFailsTheWriteInsteadOfKillingTheProcess) {
  test::TempDir dir;
  const std::string path = (dir / "record").string();
  test::WriteFile(path, "old");
  // The limit applies to a whole process and its hard part cannot be raised again without
  // privilege, so it is set in a child.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // 22 bytes against a limit of 4. Exceeding it raises SIGXFSZ, which kills by default; EFBIG
    // comes back only if that signal is ignored, blocked or handled. The child leaves through
    // _exit, so it does not run the TempDir destructor and delete the folder the parent still
    // checks.
    const files::Failure failure = files::ReplaceFile(path, "longer than four bytes");
    ::_exit(failure.error == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Fails if a signal ended the child, which is what an unhandled SIGXFSZ would do.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(test::ReadFile(path), "old");
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"record"});
}

}  // namespace
