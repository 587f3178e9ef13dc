// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the platform's services need turned from file bytes into pixels and samples, and back
// into a PNG, behind one interface: each backend brings the decoders of its system (the desktop's
// in platform/backend/codecs/), the program installs them in its platform context beside the
// backend, and nothing outside platform/backend/ names a decoding library. Bytes come in already read through the file
// service, so an implementation opens no file of its own (a font face is the exception: it is
// found among the installed fonts by name).
//
// An implementation keeps no state between calls beyond the objects it hands out. Calls come
// from the game's thread, except Tune::Render, which runs on the audio thread (one tune is never
// rendered on two threads at once). No call throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status/Status.h"

namespace platform {

// A decoded picture: width * height ARGB pixels, rows packed top to bottom.
struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// A picture whose header declares a side or an area beyond these is refused before any
// decoding starts, so a small file cannot make the decoder's work or memory huge.
struct PictureLimits {
  uint32_t maxSide = 0;
  uint64_t maxPixels = 0;
};

// A decoded sound: interleaved left and right frames at `rate` frames a second.
struct SoundClip {
  uint32_t rate = 44100;
  std::vector<float> frames;
  uint32_t FrameCount() const { return static_cast<uint32_t>(frames.size() / 2); }
};

// A piece of music that renders itself, such as a tracker module.
class Tune {
 public:
  virtual ~Tune();
  // Looping, it plays on for ever from its end; else it ends there.
  virtual void SetLooping(bool looping) = 0;
  // Plays on from that pattern order and row, every channel started cleanly.
  virtual void Seek(int32_t order, int32_t row) = 0;
  // Writes up to `frames` interleaved stereo frames at `rate` into `out` and says how many; fewer
  // only once the tune has ended (a fault in the player ends it too).
  virtual size_t Render(uint32_t rate, size_t frames, float* out) = 0;
};

// One character of a face, drawn in white: how far it moves the pen and its ink.
struct GlyphImage {
  int32_t advance = 0;  // in pixels; 0 where the face has no metrics for it
  int32_t minX = 0;     // where the ink starts, relative to the pen
  bool drawn = false;   // the face could draw it; else there is no image at all
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width * height, 0 (none) to 255 (full ink), rows packed
};

// An installed font face at one size, at 96 dots an inch.
class GlyphFace {
 public:
  virtual ~GlyphFace();
  // The distance from one line's top to the next one's, in pixels.
  virtual int32_t LineHeight() const = 0;
  virtual GlyphImage Draw(char32_t character) = 0;
  // The font file the face came from.
  virtual const std::string& File() const = 0;
};

class Codecs {
 public:
  virtual ~Codecs();

  // A PNG, JPEG or BMP file; a failure where the bytes are no such picture, are cut off, or
  // declare a size beyond `limits`.
  virtual Result<Picture> DecodePicture(std::span<const uint8_t> bytes, const PictureLimits& limits) = 0;
  // The picture as PNG file bytes, alpha kept as given.
  virtual Result<std::string> EncodePng(const Picture& picture) = 0;

  // The installed face closest to `family` in that weight and slant (a style the file lacks is
  // drawn by the renderer), else a fallback face; a failure where neither opens or the renderer
  // does not start.
  virtual Result<std::unique_ptr<GlyphFace>> OpenFace(const std::string& family, uint32_t points, bool bold,
                                                      bool italic) = 0;

  // A sound effect, decoded whole: any rate and channel count (mono goes to both sides, more
  // than two channels keep the front left and right); a failure where the bytes are no sound,
  // hold no audio, or play longer than `maxSeconds`.
  virtual Result<SoundClip> DecodeSound(std::string_view bytes, uint32_t maxSeconds) = 0;
  // Music, silent until rendered; a failure where the bytes are no music it knows.
  virtual Result<std::unique_ptr<Tune>> LoadTune(std::string_view bytes) = 0;
};

// The codecs installed in the platform context in force; where none are, codecs that decode
// nothing. Codecs hold nothing of a run, so a context made inside another uses the same ones.
Codecs& CurrentCodecs();
void InstallCodecs(Codecs* codecs);

}  // namespace platform
