// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown of the game: the order of its callbacks, a missing or incomplete
// property file, the fixed drawing state and the loading notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "game/GameState.h"
#include "game/PlayerRecord.h"
#include "platform/device/ImageFile.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/report/Report.h"

namespace apptest {
namespace {

using Calls = std::vector<std::string>;

// The search moves on by one character after each hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class LifecycleTest : public AppTest {};

// The recorded calls are cleared between phases, so each comparison holds the callbacks of one
// phase alone and fails on an extra one as well as on a missing one.
TEST_F(LifecycleTest, CallbacksRunInTheirOrderFromStartToClose) {
  Start();
  EXPECT_EQ(game->calls, (Calls{"InitOnce", "BuildDeviceObjects", "RestoreDeviceState"}));
  EXPECT_TRUE(game->active);
  EXPECT_TRUE(game->ready);
  EXPECT_NE(game->musicChannel, 0u);
  EXPECT_NE(game->keyboard, nullptr);
  game->calls.clear();

  Frames(2);
  // Each frame advances the game before it draws, so the picture shows the state of its own frame.
  EXPECT_EQ(game->calls, (Calls{"AdvanceFrame", "DrawFrame", "AdvanceFrame", "DrawFrame"}));
  game->calls.clear();

  EXPECT_FALSE(std::filesystem::exists(RecordPath()));
  backend.KeyDown(platform::scancode::Escape);
  // The whole teardown runs inside this one call, and the closing frame neither advances nor
  // draws. The device callbacks come in the reverse order of the start, with CleanupOnce last.
  EXPECT_FALSE(game->RunOneFrame());
  EXPECT_EQ(game->calls, (Calls{"DropDeviceState", "DestroyDeviceObjects", "CleanupOnce"}));
  EXPECT_TRUE(std::filesystem::exists(RecordPath())) << "the record is saved on the way out";
  // The game object outlives its shutdown, so its fields can still be read; each must be back at
  // null or zero.
  EXPECT_EQ(game->properties.GetRoot(), nullptr);
  EXPECT_EQ(game->smallFont, nullptr);
  EXPECT_EQ(game->largeFont, nullptr);
  EXPECT_EQ(game->keyboard, nullptr);
  EXPECT_EQ(game->musicChannel, 0u);
  EXPECT_TRUE(backend.Windows().empty());
}

// Task bars and window switchers show the game's own picture.
TEST_F(LifecycleTest, TheWindowShowsTheShippedIconOrSaysItIsMissing) {
  const std::string shipped = std::string(VELMORA_SOURCE_DIR) + "/data/images/velmora.png";
  platform::ImageInfo info;
  // The one-pixel probe serves only to learn the picture's size from info. The second load then
  // fills a surface of exactly that size, which can be compared with the icon pixel for pixel.
  platform::Surface probe(1, 1);
  ASSERT_EQ(platform::LoadSurfaceFromFile(probe, shipped, &info), platform::kOk);
  platform::Surface expected(info.width, info.height);
  ASSERT_EQ(platform::LoadSurfaceFromFile(expected, shipped, &info), platform::kOk);

  WriteDataFolder(dir.Path());
  std::filesystem::copy_file(shipped, dir.Path() / "data/images/velmora.png");
  ASSERT_EQ(Create(), platform::kOk);
  const platform::Surface& icon = backend.Window(game->windowHandle)->icon;
  EXPECT_EQ(icon.Width(), expected.Width());
  EXPECT_EQ(icon.Height(), expected.Height());
  EXPECT_TRUE(icon.Pixels() == expected.Pixels());
  // The first game has to go before the second Create, which must start afresh without the
  // picture.
  game.reset();

  std::filesystem::remove(dir.Path() / "data/images/velmora.png");
  platform::ReportCapture reports;
  ASSERT_EQ(Create(), platform::kOk);
  // A missing icon does not stop the start: Create succeeds, the path is reported once and the
  // window keeps an empty icon.
  const std::string said = reports.Text();
  EXPECT_EQ(Count(said, "data/images/velmora.png"), 1u) << said;
  EXPECT_EQ(backend.Window(game->windowHandle)->icon.Width(), 0u);
}

TEST_F(LifecycleTest, AMissingPropertyFileIsNamedAndEndsTheStart) {
  // No data folder has been written here, so the start stops after InitOnce and goes straight to
  // CleanupOnce, skipping the device callbacks.
  EXPECT_LT(Create(), 0);
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_NE(backend.MessageBoxes().front().text.find("data/properties.xml"), std::string::npos)
      << backend.MessageBoxes().front().text;
  EXPECT_EQ(game->calls, (Calls{"InitOnce", "CleanupOnce"})) << "no device is made";
  EXPECT_TRUE(backend.Windows().empty());
  game.reset();

  // The same folder through the program's own entry: the failed start must become a nonzero exit
  // code.
  EXPECT_NE(app::RunGame(), 0);
}

TEST_F(LifecycleTest, AFileWithoutItsRootCountsAsMissing) {
  // The file exists and is well-formed XML, but its root has another name; the player gets a
  // message box naming the file, just as when it is absent.
  test::WriteFile(dir / "data/properties.xml", "<Other><StartScreen/></Other>\n");
  EXPECT_LT(Create(), 0);
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_NE(backend.MessageBoxes().front().text.find("data/properties.xml"), std::string::npos);
}

// Each missing element is named once, and the game starts and plays without it.
TEST_F(LifecycleTest, AMissingElementIsNamedOnceAndTheGameRunsWithoutIt) {
  struct Case {
    // The key handed to Start for the element to leave out; it can differ from the name in the
    // file, as StartPicture does from StartScreen.
    const char* omit;
    const char* named;  // what the message must name
  };
  const Case cases[] = {
      {"Options", "GUIButton \"Options\""}, {"Pause", "GUIButton \"Pause\""},     {"Level", "Level"},
      {"Start", "GUIButton \"Start\""},     {"StartPicture", "GUIBPicture \"StartScreen\""},
      {"StartScreen", "StartScreen"},      {"Game", "Game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.omit);
    // Each case starts from nothing: the old game ends before its data folder is removed, and a
    // new capture is in place before Start, so reports from the start are counted for this case
    // alone.
    game.reset();
    std::filesystem::remove_all(dir / "data");
    platform::ReportCapture reports;
    Start({c.omit});
    // A second build, as after a device re-creation, says nothing new.
    game->DestroyDeviceObjects();
    // Building again looks up the elements a second time, which would double the count below if
    // reports were repeated.
    game->BuildDeviceObjects();
    game->RestoreDeviceState();
    Frames(2);
    backend.KeyDown(platform::scancode::Enter);  // Enter starts play without the Start button too
    Frames(1);
    backend.KeyUp(platform::scancode::Enter);
    // The press goes to where Pause stands even in the case that omits it, so play also runs with
    // a click on a button that is not there.
    backend.MoveMouse(kPauseBox.CentreX(), kPauseBox.CentreY());
    backend.PressButton();
    Frames(30);
    const std::string errors = reports.Text();
    EXPECT_EQ(game::gameState.onStartScreen, 0u);
    EXPECT_EQ(game::gameState.level, 1);
    // The path must appear exactly once over both builds and all the frames, so one omission may
    // not set off a chain of further reports.
    EXPECT_EQ(Count(errors, "data/properties.xml"), 1u) << errors;
    EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
    // Unlike a missing file, a missing element does not interrupt the player with a message box.
    EXPECT_TRUE(backend.MessageBoxes().empty());
  }
}

TEST_F(LifecycleTest, TheFixedDrawingStateIsSetOnStartAndAfterEachReset) {
  Start();
  using platform::RenderState;
  using platform::TextureStageState;
  platform::Device& device = *game->device;
  // One lambda serves both the start and the reset, so the two are held to the same list of
  // states.
  auto check = [&device] {
    EXPECT_EQ(device.GetRenderState(RenderState::CullMode), platform::cull::None);
    EXPECT_EQ(device.GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(device.GetRenderState(RenderState::SrcBlend), platform::blend::SrcAlpha);
    EXPECT_EQ(device.GetRenderState(RenderState::DestBlend), platform::blend::InvSrcAlpha);
    EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::MinFilter), platform::texfilter::Point);
    EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::MagFilter), platform::texfilter::Point);
    EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::AlphaOp), platform::texop::Modulate);
    EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::AlphaArg1), platform::texarg::Texture);
    EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::AlphaArg2), platform::texarg::Diffuse);
    EXPECT_EQ(device.GetVertexFormat(), platform::kFvfXyzRhw | platform::kFvfDiffuse | platform::kFvfTex1);
  };
  check();

  // Every state is overwritten first, so whatever the second check finds was set by the display
  // switch and not left over from the start.
  for (uint32_t i = 0; i < static_cast<uint32_t>(RenderState::Count); ++i)
    device.SetRenderState(static_cast<RenderState>(i), 7);
  for (uint32_t i = 0; i < static_cast<uint32_t>(TextureStageState::Count); ++i)
    device.SetTextureStageState(0, static_cast<TextureStageState>(i), 7);
  device.SetVertexFormat(0);
  // Switching the display resets the device, which is why the game has to set its fixed states
  // again.
  ASSERT_EQ(game->ToggleFullscreen(), platform::kOk);
  check();
}

TEST_F(LifecycleTest, TheLoadingNoticeIsTheFirstFrameAndIsDrawnOnce) {
  Start();
  const auto* window = backend.Window(game->windowHandle);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->presents, 1u) << "only the notice is shown before the first frame";
  // Zero means the notice is used up, so later paint messages have nothing to draw.
  EXPECT_EQ(game->loadingNotice, 0u);

  // White, with dark text on the middle row band and nowhere near the edges.
  const platform::Surface& notice = window->frame;
  uint32_t dark = 0, darkOutside = 0, other = 0;
  for (uint32_t y = 0; y < notice.Height(); ++y) {
    for (uint32_t x = 0; x < notice.Width(); ++x) {
      const uint32_t rgb = notice.Pixel(x, y) & 0xFFFFFF;
      // A pixel is dark when all three channels are below 0x60: 0x404040 is dark, 0xC0C0C0 counts
      // as a smoothed edge and pure white as neither. Red needs no mask because the top byte is
      // already cleared.
      const bool isDark = (rgb & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb >> 16) < 0x60;
      if (isDark) {
        ++dark;
        // The allowed band is 320 by 40 pixels around the centre of the 640 by 480 frame, at 320,
        // 240.
        if (y < 220 || y > 260 || x < 160 || x > 480) ++darkOutside;
      } else if (rgb != 0xFFFFFF && !isDark) {
        ++other;  // the glyphs' smoothed edges
      }
    }
  }
  EXPECT_GT(dark, 100u);
  EXPECT_GT(other, 0u) << "the text's edges are smoothed";
  EXPECT_EQ(darkOutside, 0u);
  EXPECT_EQ(notice.Pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(notice.Pixel(639, 479) & 0xFFFFFF, 0xFFFFFFu);

  // Later paint messages leave the window alone while the game runs.
  platform::SendWindowMessage(game->windowHandle, {.kind = platform::MessageKind::Paint});
  EXPECT_EQ(window->presents, 1u);
  Frames(1);
  EXPECT_EQ(window->presents, 2u);
  // An expose from the window system arrives together with a normal frame, and the count still
  // rises by just one, from 2 to 3.
  backend.Expose();
  Frames(1);
  EXPECT_EQ(window->presents, 3u) << "one present per frame, none for the paint";
}

TEST_F(LifecycleTest, AFailedFullScreenSwitchOnTheFirstFrameEndsTheGameCleanly) {
  WriteDataFolder(dir.Path());
  game::PlayerRecord wantsFullScreen;
  // The saved record asks for full screen, so the game itself tries the switch without any key
  // press.
  wantsFullScreen.windowed = 0;
  test::WriteFile(RecordPath(), game::EncodePlayerRecord(wantsFullScreen));
  ASSERT_EQ(Create(), platform::kOk);
  // The failure is set only after Create has succeeded, so it hits the switch made in the frame
  // loop and not the creation of the window.
  backend.FailFullscreen(true);
  game->RunOneFrame();  // only starts the clock
  // The second call attempts the switch. Its failure shows one message box and returns false, with
  // the usual cleanup already done.
  EXPECT_FALSE(game->RunOneFrame());
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].text,
            "Could not switch the display between a window and full screen.\n\nVelmora will now close.");
  EXPECT_TRUE(game->Closed());
  EXPECT_EQ(game->calls.back(), "CleanupOnce");
}

}  // namespace
}  // namespace apptest
