// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

#include "WorldFixture.h"
#include "platform/report/Report.h"
#include "support/TestSupport.h"

namespace gametest {
namespace {

using game::gameState;
using game::playerRecord;
namespace fs = std::filesystem;

// Checks the player record from its byte coding up to the file on disk, and the choice of the
// codeword. The coding tests work on strings in memory; the file tests save and read
// data/player.dat in a temporary working folder. SavePlayerRecord raises the best results in the
// global playerRecord from gameState before writing, and ReadPlayerRecord lays the file's bytes
// over whatever playerRecord holds. A test that wants to see what was stored therefore has to
// reset the record between the two.
game::PlayerRecord Record(uint8_t level, uint16_t gifts, uint16_t score, uint8_t music, uint8_t sound, uint32_t windowed) {
  game::PlayerRecord r;
  r.maxLevel = level;
  r.maxGifts = gifts;
  r.bestScore = score;
  r.musicVolume = music;
  r.soundVolume = sound;
  r.windowed = windowed;
  return r;
}

TEST(PlayerRecordCodingTest, ElevenLittleEndianBytesWithEachNewlineStoredAsCrLf) {
  struct Case {
    game::PlayerRecord record;
    std::string file;
  };
  // The order is level (1 byte), gifts (2), score (2), music (1), sound (1) and windowed (4). Each
  // 0x0A takes one byte more in the file, so the third record with its six newlines needs 17.
  // Strings with zero bytes are given their length, as they would otherwise end at the first zero.
  const Case cases[] = {
      {Record(0, 0, 0, 2, 3, 1), std::string("\0\0\0\0\0\2\3\1\0\0\0", 11)},
      {Record(0, 0, 10, 2, 3, 1), std::string("\0\0\0\r\n\0\2\3\1\0\0\0", 12)},
      {Record(10, 0x0D0A, 0x0A0D, 0x0D, 0x0A, 0x0A0D0D0A),
       // data 0A 0A 0D 0D 0A 0D 0A 0A 0D 0D 0A
       std::string("\r\n" "\r\n" "\r" "\r" "\r\n" "\r" "\r\n" "\r\n" "\r" "\r" "\r\n")},
      {Record(200, 0x1234, 0xFFFF, 4, 0, 0), std::string("\xC8\x34\x12\xFF\xFF\4\0\0\0\0\0", 11)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::EncodePlayerRecord(c.record), c.file);
    // The target starts with ones in its fields, so that a field the decoder skipped would show.
    game::PlayerRecord back = Record(1, 1, 1, 1, 1, 1);
    // The result counts data bytes after translation, so it is 11 for a longer file too.
    EXPECT_EQ(game::DecodePlayerRecord(c.file, back), 11u);
    EXPECT_TRUE(back == c.record) << "file of " << c.file.size() << " bytes";
  }
}

// Every record made of the bytes the translation touches, plus zero, survives the round trip.
TEST(PlayerRecordCodingTest, EveryRecordOfNewlineCarriageReturnAndZeroBytesRoundTrips) {
  constexpr std::array<uint8_t, 3> kBytes = {0x0A, 0x0D, 0x00};
  std::array<uint8_t, 11> data{};
  size_t checked = 0;
  // The base-3 digits of n, lowest first, pick the eleven bytes. For n = 5 the digits are 2, 1, 0,
  // 0 and so on, which gives 00, 0D, 0A, 0A and so on.
  for (uint32_t n = 0; n < 177147; ++n) {  // 3^11
    uint32_t digits = n;
    for (uint8_t& b : data) {
      b = kBytes[digits % 3];
      digits /= 3;
    }
    // The top byte is widened to uint32_t before the shift by 24, since shifting it as an int
    // could reach the sign bit.
    const auto r = Record(data[0], static_cast<uint16_t>(data[1] | data[2] << 8),
                          static_cast<uint16_t>(data[3] | data[4] << 8), data[5], data[6],
                          static_cast<uint32_t>(data[7] | data[8] << 8 | data[9] << 16 | uint32_t{data[10]} << 24));
    const std::string file = game::EncodePlayerRecord(r);
    game::PlayerRecord back;
    if (game::DecodePlayerRecord(file, back) != 11 || back != r) {
      ADD_FAILURE() << "record number " << n << " does not come back";
      // Stopping at the first bad record avoids thousands of equal messages; the count below then
      // fails as well.
      break;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 177147u);
}

TEST(PlayerRecordCodingTest, OnlyACarriageReturnRightBeforeANewlineIsDropped) {
  struct Case {
    std::string file;
    size_t dataBytes;
    uint8_t level;
    uint16_t gifts;
  };
  // In the first case the first 0x0D stands before another 0x0D and is kept, while the second
  // stands before the newline and goes: 0D 0A remain. They fill the level and the low byte of
  // gifts, whose high byte keeps its 0xFF. A 0x0D at the very end of the file is kept too.
  for (const Case& c : {Case{"\r\r\n", 2, 0x0D, 0xFF0A}, Case{"\r\n\n", 2, 0x0A, 0xFF0A},
                        Case{"\r\rx", 3, 0x0D, 0x780D}, Case{"\n\r", 2, 0x0A, 0xFF0D}}) {
    game::PlayerRecord r = Record(0xFF, 0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFFFFFFFF);
    EXPECT_EQ(game::DecodePlayerRecord(c.file, r), c.dataBytes) << c.file.size();
    EXPECT_EQ(r.maxLevel, c.level);
    EXPECT_EQ(r.maxGifts, c.gifts);
    EXPECT_EQ(r.bestScore, 0xFFFF);
  }
}

TEST(PlayerRecordCodingTest, AShortFileSetsOnlyTheBytesItHolds) {
  // The eleven bytes are all different and none is 0x0A, so the file has no added bytes and
  // cutting it after n bytes leaves n data bytes.
  const auto full = Record(0x11, 0x2233, 0x4455, 0x66, 0x77, 0x8899AABB);
  const std::string file = game::EncodePlayerRecord(full);
  struct Case {
    size_t bytes;
    game::PlayerRecord expected;
  };
  // The fields the file does not reach keep the defaults 2, 3 and 1. The four bytes of windowed
  // come lowest first, BB AA 99 88, so eight bytes set only BB and ten leave the top byte at 0.
  const Case cases[] = {
      {0, Record(0, 0, 0, 2, 3, 1)},
      {2, Record(0x11, 0x0033, 0, 2, 3, 1)},  // half of maxGifts: its high byte stays
      {5, Record(0x11, 0x2233, 0x4455, 2, 3, 1)},
      {8, Record(0x11, 0x2233, 0x4455, 0x66, 0x77, 0xBB)},
      {10, Record(0x11, 0x2233, 0x4455, 0x66, 0x77, 0x0099AABB)},
  };
  for (const Case& c : cases) {
    game::PlayerRecord r;
    EXPECT_EQ(game::DecodePlayerRecord(file.substr(0, c.bytes), r), c.bytes);
    EXPECT_TRUE(r == c.expected) << c.bytes << " bytes";
  }
}

TEST(PlayerRecordCodingTest, DataBytesBeyondTheElevenAreLeftUnread) {
  for (size_t extra = 1; extra <= 11; ++extra) {
    std::string file;
    for (size_t i = 0; i < 11 + extra; ++i) file.push_back(static_cast<char>(0x21 + i));  // no 0x0A or 0x0D
    game::PlayerRecord r;
    EXPECT_EQ(game::DecodePlayerRecord(file, r), 11u) << 11 + extra << " data bytes";
    // The two-byte fields show the byte order: 0x22 followed by 0x23 is read as 0x2322.
    EXPECT_TRUE((r == game::PlayerRecord{0x21, 0x2322, 0x2524, 0x26, 0x27, 0x2B2A2928})) << 11 + extra << " data bytes";
  }
}

// The names in data/, sorted.
std::vector<std::string> DataFolder() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("data")) names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

class PlayerRecordFileTest : public ::testing::Test {
 protected:
  PlayerRecordFileTest() {
    // The members are built before this body runs, so the working folder is already the temporary
    // one and "data" is created inside it.
    fs::create_directories("data");
    game::ResetGameState();
    game::ResetPlayerRecord();
  }
  test::TempDir dir;
  // It must be declared after dir: it needs the path, and it is destroyed first, before the folder
  // it points to.
  test::ScopedWorkingDir cwd{dir.Path()};
};

TEST_F(PlayerRecordFileTest, ABestScoreOf10MakesA12ByteFileThatReadsBack) {
  gameState.score = 10;
  ASSERT_TRUE(game::SavePlayerRecord());
  EXPECT_EQ(test::ReadFile("data/player.dat"), std::string("\0\0\0\r\n\0\2\3\1\0\0\0", 12));
  // Nothing but the record may remain in the folder after a save.
  EXPECT_EQ(DataFolder(), std::vector<std::string>{"player.dat"});
  game::ResetPlayerRecord();
  game::ReadPlayerRecord();
  EXPECT_EQ(playerRecord.bestScore, 10);
}

TEST_F(PlayerRecordFileTest, ARecordOfNewlinesInEveryByteIsSavedAndReadBackWhole) {
  // The game state is all zero after the reset, so saving raises nothing and these bytes reach the
  // file as they are.
  playerRecord = Record(0x0A, 0x0A0A, 0x0A0A, 0x0A, 0x0A, 0x0A0A0A0A);
  ASSERT_TRUE(game::SavePlayerRecord());
  std::string stored;
  // Eleven pairs make 22 bytes, the longest file a record can need; a reader that took only eleven
  // bytes would lose half of it.
  for (int i = 0; i < 11; ++i) stored += "\r\n";
  EXPECT_EQ(test::ReadFile("data/player.dat"), stored);
  game::ResetPlayerRecord();
  game::ReadPlayerRecord();
  EXPECT_TRUE(playerRecord == Record(0x0A, 0x0A0A, 0x0A0A, 0x0A, 0x0A, 0x0A0A0A0A));
}

TEST_F(PlayerRecordFileTest, AFileLongerThanTheRecordSetsTheElevenBytesAndNothingElse) {
  // 22 data bytes: the reader takes as many file bytes as eleven data bytes can need, and the
  // decoder stops at eleven (an AddressSanitizer build sees any byte written past them).
  std::string file;
  for (int i = 0; i < 22; ++i) file.push_back(static_cast<char>(0x41 + i));
  test::WriteFile("data/player.dat", file);
  game::ReadPlayerRecord();
  EXPECT_TRUE(playerRecord == Record(0x41, 0x4342, 0x4544, 0x46, 0x47, 0x4B4A4948));
}

TEST_F(PlayerRecordFileTest, AFiveByteFileSetsTheBestResultsAndKeepsTheOptions) {
  // 2C 01 is 0x012C = 300 gifts and 10 27 is 0x2710 = 10000 points. The file ends there, so music
  // keeps the 4 set below, and sound and windowed keep their defaults.
  test::WriteFile("data/player.dat", std::string("\x07\x2C\x01\x10\x27", 5));
  playerRecord.musicVolume = 4;
  game::ReadPlayerRecord();
  EXPECT_TRUE(playerRecord == Record(7, 300, 10000, 4, 3, 1));
}

TEST_F(PlayerRecordFileTest, NoFileKeepsEveryFieldAndCreatesNothing) {
  playerRecord = Record(1, 2, 3, 4, 0, 0);
  game::ReadPlayerRecord();
  // A missing file does not bring the defaults back; the record stays as it was.
  EXPECT_TRUE(playerRecord == Record(1, 2, 3, 4, 0, 0));
  EXPECT_FALSE(fs::exists("data/player.dat"));
}

TEST_F(PlayerRecordFileTest, EachBestResultIsRaisedOnItsOwn) {
  struct Case {
    uint8_t level;
    uint16_t gifts, score;
    game::PlayerRecord expected;
  };
  // Level, gifts and score are compared one by one: a game that reached level 9 with only 10 gifts
  // raises the level to 9 and leaves the 100 gifts alone. The options 1, 2 and 0 go through each
  // save unchanged.
  const Case cases[] = {
      {9, 10, 20, Record(9, 100, 50, 1, 2, 0)},
      {3, 200, 20, Record(5, 200, 50, 1, 2, 0)},
      {3, 10, 65535, Record(5, 100, 65535, 1, 2, 0)},
      {5, 100, 50, Record(5, 100, 50, 1, 2, 0)},
      {0, 0, 0, Record(5, 100, 50, 1, 2, 0)},
  };
  for (const Case& c : cases) {
    playerRecord = Record(5, 100, 50, 1, 2, 0);
    gameState.level = c.level;
    gameState.giftsCaught = c.gifts;
    gameState.score = c.score;
    ASSERT_TRUE(game::SavePlayerRecord());
    // The reset makes sure that the values checked next come from the file and not from memory.
    game::ResetPlayerRecord();
    game::ReadPlayerRecord();
    EXPECT_TRUE(playerRecord == c.expected) << int{c.level} << " " << c.gifts << " " << c.score;
  }
}

TEST_F(PlayerRecordFileTest, AFailedSaveNamesTheFileOnceAndKeepsThePreviousRecordWhole) {
  gameState.score = 300;
  ASSERT_TRUE(game::SavePlayerRecord());
  const std::string before = test::ReadFile("data/player.dat");
  // Under a file-size limit of 4 bytes, in a child: the write fails, and the process lives on.
  int said[2];
  // The child's error output goes into this pipe, so that the parent can check the message.
  ASSERT_EQ(::pipe(said), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(said[1], 2);
    // Four bytes are fewer than the record needs, so the write cannot complete. The limit holds
    // for the child process only, and the parent can go on writing files.
    const rlimit limit{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // 400 beats the stored 300, so a save that went through would change the file. The child then
    // exits with 0 when the save reports failure, which is the result wanted here.
    gameState.score = 400;
    ::_exit(game::SavePlayerRecord() ? 1 : 0);
  }
  ::close(said[1]);
  std::string message;
  char block[256];
  // The read ends only when no process holds the write end open, which is why the parent closes
  // its own copy first. The pipe is emptied before the wait, so the child cannot get stuck on a
  // full pipe.
  for (ssize_t n; (n = ::read(said[0], block, sizeof block)) > 0;) message.append(block, static_cast<size_t>(n));
  ::close(said[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Writing past the size limit raises a signal that ends a process by default, so this also
  // checks that the save survives it.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(message.find("\"data/player.dat\""), std::string::npos) << message;
  // This is the system's text for the error of a file over its size limit.
  EXPECT_NE(message.find("File too large"), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_EQ(test::ReadFile("data/player.dat"), before);
  EXPECT_EQ(DataFolder(), std::vector<std::string>{"player.dat"});
}

TEST_F(PlayerRecordFileTest, ARecordThatIsNotARegularFileIsNamedAndNotWaitedFor) {
  // Opening a pipe for reading normally waits until somebody opens it for writing, and nobody does
  // so here.
  ASSERT_EQ(::mkfifo("data/player.dat", 0600), 0);
  playerRecord = Record(1, 2, 3, 4, 0, 0);
  platform::ReportCapture reports;
  game::ReadPlayerRecord();  // a blocking open would hang here
  EXPECT_EQ(reports.Text(), "cannot read the player record \"data/player.dat\": not a regular file\n");
  EXPECT_EQ(playerRecord, Record(1, 2, 3, 4, 0, 0));
}

TEST_F(PlayerRecordFileTest, ALinkedRecordIsReadAndReplacedThroughTheLink) {
  test::WriteFile(dir / "elsewhere.dat", std::string("\x02\0\0\0\0\1\1\1\0\0\0", 11));
  // A relative link is resolved from the folder it lies in, so ../ leads from data to the file
  // beside it.
  fs::create_symlink("../elsewhere.dat", "data/player.dat");
  game::ReadPlayerRecord();
  EXPECT_EQ(playerRecord.maxLevel, 2);
  gameState.level = 7;
  ASSERT_TRUE(game::SavePlayerRecord());
  // Replacing the path itself would have put a regular file where the link was and left the linked
  // file old. The new level 7 therefore has to show up in the first byte of elsewhere.dat.
  EXPECT_TRUE(fs::is_symlink("data/player.dat"));
  EXPECT_EQ(test::ReadFile(dir / "elsewhere.dat")[0], '\x07');
}

TEST_F(PlayerRecordFileTest, AMissingFolderIsReportedNotFatal) {
  platform::ReportCapture reports;
  EXPECT_FALSE(game::SavePlayerRecord("nowhere/player.dat"));
  EXPECT_NE(reports.Text().find("nowhere/player.dat"), std::string::npos);
  // The save does not create the folder that is missing.
  EXPECT_FALSE(fs::exists("nowhere"));
}

TEST_F(PlayerRecordFileTest, AReadOnlyFolderIsReportedNotFatal) {
  // Root may write in spite of the permission bits, so the check has to run as an ordinary user.
  test::AsOrdinaryUser(dir.Path(), [] {
    fs::permissions("data", fs::perms::owner_read | fs::perms::owner_exec);
    platform::ReportCapture reports;
    EXPECT_FALSE(game::SavePlayerRecord());
    EXPECT_NE(reports.Text().find("data/player.dat"), std::string::npos);
    EXPECT_FALSE(fs::exists("data/player.dat"));
    // Write permission is given back so that the temporary folder can be emptied and removed.
    fs::permissions("data", fs::perms::owner_all);
  });
}

TEST_F(PlayerRecordFileTest, ARecordLinkedToWhatIsNotAFileIsNotReplaced) {
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  fs::create_symlink(dir.Path() / "pipe", "data/player.dat");
  platform::ReportCapture reports;
  EXPECT_FALSE(game::SavePlayerRecord());
  // The message names both the record's path and the place its link leads to, and being compared
  // whole it also shows that nothing else was reported.
  EXPECT_EQ(reports.Text(), "cannot write the player record \"data/player.dat\": \"" + (dir.Path() / "pipe").string() +
                                "\": not a regular file; left as it is\n");
  EXPECT_TRUE(fs::is_fifo("pipe"));
  EXPECT_EQ(DataFolder(), std::vector<std::string>{"player.dat"});
}

TEST(CodewordTest, TheRandomNumberPicksCodewordFiveMinusItsRemainder) {
  const char* expected[] = {"QavesKOT", "ZoRRoMuLLen", "WIGmolDAK", "tOwNIVel", "QuiLLoPasTe"};
  // The list runs backwards: remainder 0 picks codeword 5 and remainder 4 picks codeword 1. Ten
  // values go through it twice.
  for (uint32_t value = 0; value < 10; ++value) {
    game::ChooseCodeword(value);
    EXPECT_EQ(gameState.codeword, expected[value % 5]) << value;
  }
}

TEST(CodewordTest, LoadingWorldsReachesEveryCodeword) {
  test::MemoryData data;
  props::PropertyNode level;
  BuildLevel(level, false, false);
  platform::Device device;
  std::set<std::string> seen;
  platform::ReportCapture quiet;  // the images are missing here
  // Each load picks a codeword from the world's seeded draws. The loop stops as soon as all five
  // have come up, and 200 seeds are the limit if one never does.
  for (uint32_t seed = 0; seed < 200 && seen.size() < 5; ++seed) {
    game::GameWorld world(seed);
    world.Load(&level, &device);
    seen.insert(gameState.codeword);
    world.Release();
  }
  EXPECT_EQ(seen, (std::set<std::string>{"QuiLLoPasTe", "tOwNIVel", "WIGmolDAK", "ZoRRoMuLLen", "QavesKOT"}));
}

}  // namespace
}  // namespace gametest
