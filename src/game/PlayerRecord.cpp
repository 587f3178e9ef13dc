#include "game/PlayerRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "game/GameState.h"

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

// Writes `bytes` to a new file at `path` and flushes it to the disk; returns the reason on
// failure, after removing what it wrote.
std::string WriteDurably(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  std::string failure;
  size_t done = 0;
  while (failure.empty() && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      failure = n < 0 ? std::strerror(errno) : "nothing written";
    }
  }
  if (failure.empty() && ::fsync(fd) != 0) failure = std::strerror(errno);
  if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
  if (!failure.empty()) ::unlink(path.c_str());
  return failure;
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
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  // Eleven data bytes take at most twice as many file bytes.
  char buffer[2 * kDataBytes];
  file.read(buffer, sizeof buffer);
  DecodePlayerRecord(std::string(buffer, static_cast<size_t>(file.gcount())), playerRecord);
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
  // The new record goes to a file beside the old one and replaces it in one step, so a crash or
  // a full disk while saving leaves the previous record whole.
  const std::string temporary = path + ".tmp";
  std::string failure = WriteDurably(temporary, EncodePlayerRecord(playerRecord));
  if (failure.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
    failure = std::strerror(errno);
    ::unlink(temporary.c_str());
  }
  if (failure.empty()) return true;
  std::cerr << "velmora: cannot write the player record \"" << path << "\": " << failure << "\n";
  return false;
}

}  // namespace game
