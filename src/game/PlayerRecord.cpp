// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/PlayerRecord.h"

#include <array>

#include "game/GameState.h"
#include "platform/files/Files.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace game {

PlayerRecord playerRecord;

namespace {

constexpr size_t kDataBytes = 11;
using DataBytes = std::array<uint8_t, kDataBytes>;

template <typename T>
void PutLittleEndian(DataBytes& bytes, size_t offset, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) bytes[offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

template <typename T>
T GetLittleEndian(const DataBytes& bytes, size_t offset) {
  uint64_t value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<uint64_t>(bytes[offset + i]) << (8 * i);
  return static_cast<T>(value);
}

DataBytes Pack(const PlayerRecord& r) {
  DataBytes bytes{};
  PutLittleEndian(bytes, 0, r.maxLevel);
  PutLittleEndian(bytes, 1, r.maxGifts);
  PutLittleEndian(bytes, 3, r.bestScore);
  PutLittleEndian(bytes, 5, r.musicVolume);
  PutLittleEndian(bytes, 6, r.soundVolume);
  PutLittleEndian(bytes, 7, r.windowed);
  return bytes;
}

void Unpack(const DataBytes& bytes, PlayerRecord& r) {
  r.maxLevel = GetLittleEndian<uint8_t>(bytes, 0);
  r.maxGifts = GetLittleEndian<uint16_t>(bytes, 1);
  r.bestScore = GetLittleEndian<uint16_t>(bytes, 3);
  r.musicVolume = GetLittleEndian<uint8_t>(bytes, 5);
  r.soundVolume = GetLittleEndian<uint8_t>(bytes, 6);
  r.windowed = GetLittleEndian<uint32_t>(bytes, 7);
}

}  // namespace

void ResetPlayerRecord() { playerRecord = PlayerRecord{}; }

std::string EncodePlayerRecord(const PlayerRecord& record) {
  std::string out;
  for (const uint8_t b : Pack(record)) {
    if (b == 0x0A) out.push_back('\x0D');
    out.push_back(static_cast<char>(b));
  }
  return out;
}

size_t DecodePlayerRecord(const std::string& fileBytes, PlayerRecord& record) {
  // Start from the record as it is, so bytes the file does not hold keep their values.
  DataBytes bytes = Pack(record);
  size_t count = 0;
  for (size_t i = 0; i < fileBytes.size() && count < kDataBytes; ++i) {
    // Only the 0x0D directly before a 0x0A is the translation's; any other 0x0D is data.
    if (fileBytes[i] == '\x0D' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\x0A') ++i;
    bytes[count++] = static_cast<uint8_t>(fileBytes[i]);
  }
  Unpack(bytes, record);
  return count;
}

void ReadPlayerRecord(const std::string& path) {
  platform::files::OpenResult opened = platform::files::OpenForReading(path);
  if (opened.failure) {
    // No file is the first start; anything else there is worth a word before it is replaced.
    if (!opened.failure.Missing()) {
      platform::Report(platform::ReportKind::UnreadableFile, path,
                       platform::Printf(platform::Tr("cannot read the player record \"%s\": %s"), path.c_str(),
                                        opened.failure.reason.c_str()));
    }
    return;
  }
  // Eleven data bytes take at most twice as many file bytes.
  char buffer[2 * kDataBytes];
  const long got = opened.file.Read(buffer, sizeof buffer);
  if (got > 0) DecodePlayerRecord(std::string(buffer, static_cast<size_t>(got)), playerRecord);
}

void ChooseCodeword(uint32_t randomValue) {
  const uint32_t r = randomValue % 5;
  gameState.codeword = kCodewords[4 - r];  // codeword number 5 − r
}

void RaiseBestResults() {
  if (playerRecord.maxLevel < gameState.level) playerRecord.maxLevel = gameState.level;
  if (playerRecord.maxGifts < gameState.giftsCaught) playerRecord.maxGifts = gameState.giftsCaught;
  if (playerRecord.bestScore < gameState.score) playerRecord.bestScore = gameState.score;
}

bool SavePlayerRecord(const std::string& path) {
  RaiseBestResults();
  // A crash, a full disk or a second copy of the game saving at the same moment leaves either
  // the previous record or this one whole.
  const platform::files::Failure failure = platform::files::ReplaceFile(path, EncodePlayerRecord(playerRecord));
  if (!failure) return true;
  platform::Report(platform::ReportKind::UnsavedRecord, path,
                   platform::Printf(platform::Tr("cannot write the player record \"%s\": %s"), path.c_str(), failure.reason.c_str()));
  return false;
}

}  // namespace game
