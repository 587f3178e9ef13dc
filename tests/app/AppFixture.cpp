// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppFixture.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "game/GameState.h"
#include "platform/keyboard/Keyboard.h"
#include "support/Png.h"

namespace apptest {
namespace {

// Builds a small data folder, runs the game over it frame by frame, and supplies text and pixel
// helpers for judging what it shows. The constructor installs the backend and enters the scratch
// folder; Start then writes the data, creates the game and runs one turn, so a test calls Start,
// or WriteDataFolder and Create, before it steps on with Frames. Input goes in through the
// backend, and results are read from the global gameState, the recorded audio calls or the shown
// frame. TextScratch prints expected text into a device of its own, and SameArea compares the two
// frames.
std::string Button(const char* name, const Box& box) {
  std::ostringstream s;
  s << "<GUIButton Name=\"" << name << "\" ImageFName=\"button.png\" DestX=\"" << box.x << "\" DestY=\"" << box.y
    << "\" Width=\"" << box.w << "\" Height=\"" << box.h << "\" FadeTime=\"0.25\"/>\n";
  return s.str();
}

// Six small parts along the top edge, clear of every text the game draws.
std::string Picture(const char* name, const char* image) {
  std::ostringstream s;
  s << "<GUIBPicture Name=\"" << name << "\">\n";
  // DestX runs 0, 8, ... 40, so parts made from the 8-pixel-wide pictures of WriteDataFolder lie
  // side by side without overlapping.
  for (int i = 1; i <= 6; ++i)
    s << "<GUIPicture Name=\"part" << i << "\" ImageFName=\"" << image << "\" DestX=\"" << 8 * (i - 1)
      << "\" DestY=\"0\"/>\n";
  s << "</GUIBPicture>\n";
  return s.str();
}

}  // namespace

// Leaving out an outer element drops what it holds too: without "Game" there is no "Level",
// "Pause" or "Options", whether or not they are named in `omit`.
std::string PropertiesXml(const std::set<std::string>& omit) {
  auto keep = [&omit](const char* element) { return omit.count(element) == 0; };
  std::ostringstream s;
  s << "<?xml version=\"1.0\"?>\n<Properties>\n";
  if (keep("StartScreen")) {
    s << "<StartScreen>\n";
    // The key to omit is "StartPicture", though the element written is named "StartScreen" like
    // the one around it.
    if (keep("StartPicture")) s << Picture("StartScreen", "start.png");
    if (keep("More")) s << Button("More", kMoreBox);
    if (keep("Start")) s << Button("Start", kStartBox);
    s << "</StartScreen>\n";
  }
  if (keep("Game")) {
    s << "<Game>\n";
    if (keep("Level")) {
      s << "<Level>\n" << Picture("Background", "back.png");
      // Two frames of 64 by 64 fit the 128 by 64 rabbit.png that WriteDataFolder makes; change the
      // sizes together.
      s << "<Rabbit><DSprite Name=\"Rabbit\" ImageFName=\"rabbit.png\" Width=\"64\" Height=\"64\" SourceFIR=\"2\" "
           "NumFrames=\"2\" IFPS=\"0.1\" IsCyclic=\"0\"/></Rabbit>\n";
      for (int k = 1; k <= 8; ++k)
        s << "<Gift Name=\"gift" << k << "\" ImageFName=\"gift.png\" NumFrames=\"1\" IFPS=\"0.1\" IsCyclic=\"1\"/>\n";
      s << "<Smile Name=\"smile1\" ImageFName=\"smile.png\"/>\n</Level>\n";
    }
    if (keep("Pause")) s << Button("Pause", kPauseBox);
    if (keep("Options")) s << Button("Options", kOptionsBox);
    s << "</Game>\n";
  }
  s << "</Properties>\n";
  return s.str();
}

// Needs a root without earlier sound and music files: copy_file throws when its target exists, so
// a test that starts twice removes data/ in between.
void WriteDataFolder(const std::filesystem::path& root, const std::set<std::string>& omit) {
  const auto data = root / "data";
  test::WriteFile(data / "properties.xml", PropertiesXml(omit));
  const auto images = data / "images";
  test::WriteSolidPng(images / "start.png", 8, 8, 0xFF336699);
  test::WriteSolidPng(images / "back.png", 8, 8, 0xFF224422);
  // The upper and lower 40 rows differ in colour, so a frame can tell which half of the picture
  // was drawn.
  test::WritePng(images / "button.png", 100, 80, [](uint32_t, uint32_t y) { return y < 40 ? 0xFF405060u : 0xFFA0B0C0u; });
  test::WriteSolidPng(images / "rabbit.png", 128, 64, 0xFF808080);
  test::WriteSolidPng(images / "gift.png", 64, 64, 0xFFC04040);
  test::WriteSolidPng(images / "smile.png", 16, 16, 0xFFFFFF00);
  const auto audio = test::SourceDir() / "tests/fixtures/audio";
  // copy_file does not create folders, so both must exist before the copies below.
  std::filesystem::create_directories(data / "sounds");
  std::filesystem::create_directories(data / "music");
  for (const char* sound : {"jump.ogg", "get.ogg", "button.ogg"})
    std::filesystem::copy_file(audio / "sine441_mono_11025.ogg", data / "sounds" / sound);
  std::filesystem::copy_file(audio / "tiny.mod", data / "music/game.mod");
}

AppTest::AppTest() {
  platform::InstallBackend(&backend);
  platform::sound::AttachListener(&audioCalls);
  // gameState is global and outlives the fixture, so the chain is reset here and again in the
  // destructor, lest one test's catches count in the next.
  game::gameState.catchChain = 0;
  // Throwing unwinds out of the running frame at the point where the process would have ended, and
  // the test carries on by catching ProcessExit.
  backend.SetExitHook([](int code) { throw ProcessExit{code}; });
  cwd.emplace(dir.Path());
}

AppTest::~AppTest() {
  // Close as the player would, so that the game's own shutdown runs in the scratch folder.
  if (game && !game->Closed() && game->windowHandle != 0)
    platform::SendWindowMessage(game->windowHandle, {.kind = platform::MessageKind::CloseRequested});
  // The game goes before the working folder is restored, so its destructor still runs inside the
  // scratch folder.
  game.reset();
  cwd.reset();
  game::gameState.catchChain = 0;
}

platform::Status AppTest::Create() {
  // The new game is built before the old one is released; a test that starts twice resets `game`
  // first so that two never coexist.
  game = std::make_unique<RecordingGame>();
  return game->CreateWindowAndDevice();
}

// A failed ASSERT returns from this helper only, not from the test that called it; the same holds
// for the other helpers below.
void AppTest::Start(const std::set<std::string>& omit) {
  WriteDataFolder(dir.Path(), omit);
  ASSERT_EQ(Create(), platform::kOk);
  ASSERT_TRUE(game->RunOneFrame());
}

void AppTest::Frames(int count) {
  // Stops at the first turn that returns false, so a test that expects the game to end calls
  // RunOneFrame itself.
  for (int i = 0; i < count; ++i) ASSERT_TRUE(game->RunOneFrame()) << "frame " << i;
}

void AppTest::LeaveStartScreen() {
  backend.KeyDown(platform::scancode::Enter);
  Frames(1);
  // Released after a single frame, so that Enter is not still held when play begins.
  backend.KeyUp(platform::scancode::Enter);
  ASSERT_EQ(game::gameState.onStartScreen, 0u);
}

void AppTest::BeginPlay() {
  LeaveStartScreen();
  Frames(1);
  ASSERT_EQ(game::gameState.level, 1);
}

// Sets the state by hand, but the frame itself must raise the level from 9 to 10; a paused game
// would not, and the assertion would fail.
void AppTest::ReachTheWin() {
  game::gameState.level = 9;
  game::gameState.levelIntro = 0;
  game::gameState.giftTarget = game::gameState.giftsCaught = 777;
  Frames(1);
  ASSERT_EQ(game::gameState.level, 10);
}

void AppTest::Hover(const Box& box) {
  backend.MoveMouse(box.CentreX(), box.CentreY());
  // The frame lets the game see the pointer on the box before the test presses the button.
  Frames(1);
}

std::vector<std::string> AppTest::Audio(const std::string& call) const {
  const auto& calls = audioCalls.Calls();
  std::vector<std::string> found;
  for (size_t i = audioSeen; i < calls.size(); ++i) {
    if (calls[i].call != call) continue;
    std::string text;
    for (const auto& [key, value] : calls[i].args) {
      // Handle numbers depend on load order; their names say which is which.
      if (key == "sample" || key == "music" || key == "channel" || key == "handle") continue;
      // The comma depends on the text so far, not on the argument's place, so skipped handles
      // leave no stray commas: a slide reads name="music",rate=-1 and so on.
      text += (text.empty() ? "" : ",") + key + "=" + value;
    }
    found.push_back(text);
  }
  return found;
}

// Only moves the starting index; the earlier calls stay in the record.
void AppTest::MarkAudio() { audioSeen = audioCalls.Calls().size(); }

TextScratch::TextScratch(const platform::Device& like) {
  for (uint32_t i = 0; i < static_cast<uint32_t>(platform::RenderState::Count); ++i) {
    const auto state = static_cast<platform::RenderState>(i);
    device_.SetRenderState(state, like.GetRenderState(state));
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(platform::TextureStageState::Count); ++i) {
    const auto state = static_cast<platform::TextureStageState>(i);
    device_.SetTextureStageState(0, state, like.GetTextureStageState(0, state));
  }
  device_.SetVertexFormat(like.GetVertexFormat());
  // Unprinted pixels must be 0, since SameArea takes 0 to mean that nothing was drawn there.
  device_.Clear(0);
  for (platform::TextFont* font : {&small_, &large_}) {
    font->BuildDeviceObjects(&device_);
    font->RestoreDeviceState();
  }
}

// Undoes the constructor's two steps for each font in reverse order, while device_ still exists.
TextScratch::~TextScratch() {
  for (platform::TextFont* font : {&small_, &large_}) {
    font->DropDeviceState();
    font->DestroyDeviceObjects();
  }
}

int32_t TextScratch::Width(platform::TextFont& font, const std::string& text) const {
  platform::TextSize size;
  font.MeasureText(text, &size);
  return size.width;
}

platform::Rect TextScratch::Print(platform::TextFont& font, int32_t x, int32_t y, uint32_t color,
                                  const std::string& text) {
  platform::TextSize size;
  font.MeasureText(text, &size);
  // Every text of the game lies on a black copy of itself one pixel right and down, at three
  // quarters of its alpha.
  font.PrintText(static_cast<float>(x + 1), static_cast<float>(y + 1), ((color >> 24) * 3 / 4) << 24, text);
  // Drawn after the shadow so that it covers it. At alpha 255 the shadow has 255 * 3 / 4 = 191, at
  // 127 it has 95.
  font.PrintText(static_cast<float>(x), static_cast<float>(y), color, text);
  // The box leaves out the shadow's extra pixel; Grow's default margin takes it in.
  return {x, y, x + size.width, y + size.height};
}

platform::Rect TextScratch::PrintCentred(platform::TextFont& font, int32_t centreX, int32_t y, uint32_t color,
                                         const std::string& text) {
  // The halved width rounds down: 101 pixels centred on 320 start at 270 and end at 371.
  return Print(font, centreX - Width(font, text) / 2, y, color, text);
}

// Clamping keeps SameArea from reading pixels outside the frame: a left edge of 2 with margin 4
// becomes 0, not -2.
platform::Rect Grow(const platform::Rect& area, int32_t margin) {
  return {std::max(area.left - margin, 0), std::max(area.top - margin, 0),
          std::min<int32_t>(area.right + margin, platform::Device::kFrameWidth),
          std::min<int32_t>(area.bottom + margin, platform::Device::kFrameHeight)};
}

::testing::AssertionResult SameArea(const platform::Surface& actual, const platform::Surface& expected,
                                    const platform::Rect& area) {
  bool shows = false;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      const uint32_t want = expected.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      const uint32_t got = actual.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      shows = shows || want != 0;
      if (got != want)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << got
                                             << ", expected " << want;
    }
  }
  // Reached only when all pixels agree. An area of no width or height fails here as well, because
  // no pixel was looked at.
  if (!shows) return ::testing::AssertionFailure() << "the expected area is blank";
  return ::testing::AssertionSuccess();
}

}  // namespace apptest
