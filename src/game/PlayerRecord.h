// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the game keeps between runs in data/player.dat: best results and three options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace game {

struct PlayerRecord {
  uint8_t maxLevel = 0;
  uint16_t maxGifts = 0;
  uint16_t bestScore = 0;
  uint8_t musicVolume = 2;
  uint8_t soundVolume = 3;
  uint32_t windowed = 1;

  bool operator==(const PlayerRecord&) const = default;
};

extern PlayerRecord playerRecord;
void ResetPlayerRecord();

inline constexpr const char* kPlayerRecordPath = "data/player.dat";
inline constexpr const char* kCodewords[5] = {"QuiLLoPasTe", "tOwNIVel", "WIGmolDAK", "ZoRRoMuLLen", "QavesKOT"};

// Fills playerRecord from the file; a missing file changes nothing, a short one only its bytes.
void ReadPlayerRecord(const std::string& path = kPlayerRecordPath);
// Sets gameState.codeword from a random number (codeword 5 − r for r = value mod 5).
void ChooseCodeword(uint32_t randomValue);
// Raises the best results to the current run's and writes the file (via a temporary file
// renamed over it). Returns false, after naming the file on stderr, when it cannot be written.
bool SavePlayerRecord(const std::string& path = kPlayerRecordPath);
// Raises maxLevel, maxGifts and bestScore to the current run's values (unsigned comparison).
void RaiseBestResults();

// The file's bytes for `record`: 11 data bytes little-endian, each 0x0A stored as 0x0D 0x0A.
std::string EncodePlayerRecord(const PlayerRecord& record);
// Undoes the encoding into `record`, setting only the data bytes the file holds (at most 11);
// returns how many it set.
size_t DecodePlayerRecord(const std::string& fileBytes, PlayerRecord& record);

}  // namespace game
