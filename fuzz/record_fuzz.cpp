// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the game as data/player.dat. Besides the sanitizers, checks that the
// reader and the byte decoder agree, that a short file sets only the data bytes it holds, and
// that the record survives the round trip: encode and decode again, and save and read again.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/GameState.h"
#include "game/PlayerRecord.h"
#include "platform/context/Context.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "record_fuzz: %s\n", what);
  std::abort();
}

// A folder of this process with an empty data/, in memory where the system has a
// tmpfs (saving flushes the file to the disk), removed at exit.
class WorkingFolder {
 public:
  WorkingFolder() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "velmora-record-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "mkdtemp failed");
    root_ = pattern;
    fs::create_directory(root_ / "data");
    path_ = (root_ / game::kPlayerRecordPath).string();
  }
  ~WorkingFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // data/player.dat inside the folder. Absolute: libFuzzer names its corpus and crash files
  // relative to the folder it started in, so the process never changes folder.
  const std::string& RecordPath() const { return path_; }

 private:
  fs::path root_;
  std::string path_;
};

void WriteRecordFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(static_cast<bool>(out), "cannot write the record file");
}

std::string ReadRecordFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The 11 data bytes of a record as the file lays them out (little-endian, in field order).
std::array<uint8_t, 11> DataBytes(const game::PlayerRecord& r) {
  return {r.maxLevel,
          static_cast<uint8_t>(r.maxGifts),
          static_cast<uint8_t>(r.maxGifts >> 8),
          static_cast<uint8_t>(r.bestScore),
          static_cast<uint8_t>(r.bestScore >> 8),
          r.musicVolume,
          r.soundVolume,
          static_cast<uint8_t>(r.windowed),
          static_cast<uint8_t>(r.windowed >> 8),
          static_cast<uint8_t>(r.windowed >> 16),
          static_cast<uint8_t>(r.windowed >> 24)};
}

// A record whose every data byte differs from the defaults' and from each other's.
game::PlayerRecord Unusual() {
  game::PlayerRecord r;
  r.maxLevel = 0xA1;
  r.maxGifts = 0xA3A2;
  r.bestScore = 0xA5A4;
  r.musicVolume = 0xA6;
  r.soundVolume = 0xA7;
  r.windowed = 0xABAAA9A8;
  return r;
}

// Decoding over two different records: the bytes the file holds come out the same, the rest
// stay as each record had them.
void CheckShortFiles(const std::string& bytes, const game::PlayerRecord& decodedOverDefaults, size_t count) {
  game::PlayerRecord overUnusual = Unusual();
  Require(game::DecodePlayerRecord(bytes, overUnusual) == count, "the data byte count depends on the record");
  const auto a = DataBytes(decodedOverDefaults), b = DataBytes(overUnusual);
  const auto defaults = DataBytes(game::PlayerRecord{}), unusual = DataBytes(Unusual());
  for (size_t i = 0; i < a.size(); ++i) {
    if (i < count)
      Require(a[i] == b[i], "a data byte the file holds depends on the record");
    else
      Require(a[i] == defaults[i] && b[i] == unusual[i], "a short file changed a byte it does not hold");
  }
}

void CheckRoundTrip(const std::string& path, const game::PlayerRecord& record) {
  const std::string encoded = game::EncodePlayerRecord(record);
  Require(encoded.size() >= 11 && encoded.size() <= 22, "an encoded record outside 11 to 22 bytes");
  game::PlayerRecord again = Unusual();
  Require(game::DecodePlayerRecord(encoded, again) == 11, "an encoded record does not hold 11 data bytes");
  Require(again == record, "decode after encode gives another record");
  Require(game::EncodePlayerRecord(again) == encoded, "encode is not stable");

  // Saving with nothing to raise writes exactly the encoding, which reads back as the record.
  game::gameState.level = 0;
  game::gameState.giftsCaught = 0;
  game::gameState.score = 0;
  game::playerRecord = record;
  Require(game::SavePlayerRecord(path), "saving failed");
  Require(ReadRecordFile(path) == encoded, "the saved file is not the record's encoding");
  game::playerRecord = Unusual();
  game::ReadPlayerRecord(path);
  Require(game::playerRecord == record, "read after save gives another record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::Context context;  // each input meets the platform as a fresh start would
  static const WorkingFolder folder;
  const std::string& path = folder.RecordPath();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteRecordFile(path, bytes);
  game::ResetPlayerRecord();
  game::ReadPlayerRecord(path);
  const game::PlayerRecord fromFile = game::playerRecord;

  game::PlayerRecord decoded;
  const size_t count = game::DecodePlayerRecord(bytes, decoded);
  Require(count <= 11 && count <= size && (count == 11 || count * 2 >= size),
          "a data byte count that does not fit the file's size");
  Require(decoded == fromFile, "ReadPlayerRecord and DecodePlayerRecord disagree");
  CheckShortFiles(bytes, decoded, count);
  CheckRoundTrip(path, fromFile);
  return 0;
}
