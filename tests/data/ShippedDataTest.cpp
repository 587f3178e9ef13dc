// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the shipped property file names loads through the game's own loaders, and the
// pictures have the sizes the screens are laid out around.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/Audio.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/device/Device.h"
#include "platform/device/ImageFile.h"
#include "platform/sound/AudioLibrary.h"
#include "props/PropertyTree.h"
#include "support/TestSupport.h"

namespace {

// The tests walk the property tree to a node, decode the picture it names and hold the picture's
// real size against the numbers in the node. Cuts must lie inside the file, screen parts inside
// 640 by 480, and animation frames inside their sheet. The fixture installs the headless backend
// and loads the properties before each test, with the source folder as working directory. Sounds
// and music are loaded by path, without the tree.
bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

class ShippedDataTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::InstallBackend(&backend_);
    properties_.Load("data/properties.xml");
    // A fatal failure in SetUp keeps the test body from running, so the tests can count on a root.
    ASSERT_NE(properties_.GetRoot(), nullptr) << "data/properties.xml has no Properties root";
  }
  // Uninstalled here, while backend_ still exists: the fixture's members are destroyed after
  // TearDown.
  void TearDown() override { platform::InstallBackend(nullptr); }

  // Walks down from the root, one element and name at a time. After a miss the node stays null and
  // each remaining step adds a failure too: without Level, the path to the rabbit's sprite reports
  // Level, Rabbit and DSprite.
  const props::PropertyNode& Find(const std::vector<std::pair<std::string, std::string>>& steps) {
    const props::PropertyNode* node = properties_.GetRoot();
    for (const auto& [element, name] : steps) {
      node = node ? node->FindChild(element, name) : nullptr;
      if (!node) ADD_FAILURE() << "no element " << element << " \"" << name << "\"";
    }
    // Returned in place of a missing node so that callers always get a valid reference; it is
    // static because it must outlive the call.
    static props::PropertyNode empty;
    return node ? *node : empty;
  }

  // The file's pixel size through the game's decoder.
  platform::ImageInfo Decode(const props::PropertyNode& node) {
    std::string path = "data/images/" + node.GetString("ImageFName");
    // Only the size in info is wanted, so the pixels go to a 1 by 1 surface that is dropped on
    // return.
    platform::Surface scratch(1, 1);
    platform::ImageInfo info;
    EXPECT_EQ(platform::LoadSurfaceFromFile(scratch, path, &info), platform::kOk) << path << " does not decode";
    EXPECT_GT(info.width * info.height, 0u) << path;
    return info;
  }

  void CheckPicture(const props::PropertyNode& picture) {
    for (int i = 1; i <= 6; ++i) {
      const props::PropertyNode* part = picture.FindChild("GUIPicture", "part" + std::to_string(i));
      // Leaves this method only: the parts after a missing one go unchecked, but the calling test
      // carries on.
      ASSERT_NE(part, nullptr) << picture.nameAttribute << " part" << i;
      platform::ImageInfo info = Decode(*part);
      // A part without its own Width or Height is taken to use the file's full size, which then
      // fits only if its source offset is zero.
      int32_t w = part->HasAttribute("Width") ? part->GetInt("Width") : static_cast<int32_t>(info.width);
      int32_t h = part->HasAttribute("Height") ? part->GetInt("Height") : static_cast<int32_t>(info.height);
      EXPECT_LE(part->GetInt("SourceX") + w, static_cast<int32_t>(info.width)) << part->nameAttribute;
      EXPECT_LE(part->GetInt("SourceY") + h, static_cast<int32_t>(info.height)) << part->nameAttribute;
      EXPECT_LE(part->GetInt("DestX") + w, 640) << part->nameAttribute;
      EXPECT_LE(part->GetInt("DestY") + h, 480) << part->nameAttribute;
    }
  }

  void CheckButton(const props::PropertyNode& button) {
    platform::ImageInfo info = Decode(button);
    int32_t w = button.GetInt("Width"), h = button.GetInt("Height");
    // Both states are cut at their exact size, so power-of-two devices show them unscaled.
    EXPECT_TRUE(IsPowerOfTwo(w) && IsPowerOfTwo(h)) << button.nameAttribute << " " << w << "x" << h;
    EXPECT_EQ(static_cast<int32_t>(info.width), w) << button.nameAttribute;
    // A button 32 high needs a picture 64 high.
    EXPECT_EQ(static_cast<int32_t>(info.height), 2 * h) << button.nameAttribute << ": normal above highlighted";
    EXPECT_GT(button.GetFloat("FadeTime"), 0.0f) << button.nameAttribute;
  }

  // Every frame of an animation lies inside its sheet.
  void CheckAnimation(const props::PropertyNode& node, int32_t frameWidth, int32_t frameHeight) {
    platform::ImageInfo info = Decode(node);
    EXPECT_EQ(node.GetInt("Width"), frameWidth) << node.nameAttribute;
    EXPECT_EQ(node.GetInt("Height"), frameHeight) << node.nameAttribute;
    int32_t perRow = node.GetInt("SourceFIR"), frames = node.GetInt("NumFrames");
    // Checked before the division below, which a zero SourceFIR would break.
    ASSERT_GT(perRow, 0) << node.nameAttribute;
    ASSERT_GT(frames, 0) << node.nameAttribute;
    // Rounded up, so a last row that is only partly filled counts: 10 frames at 4 per row give 13
    // / 4 = 3 rows.
    int32_t rows = (frames + perRow - 1) / perRow;
    // With fewer frames than fit a row, only those need room: 3 frames of 64 pixels need 192,
    // whatever SourceFIR says.
    EXPECT_LE(node.GetInt("SourceX") + std::min(frames, perRow) * frameWidth, static_cast<int32_t>(info.width));
    EXPECT_LE(node.GetInt("SourceY") + rows * frameHeight, static_cast<int32_t>(info.height));
  }

  platform::HeadlessBackend backend_;
  props::PropertyTree properties_;
  // Built with the other members before SetUp runs, so the relative data/ paths there already
  // resolve.
  test::ScopedWorkingDir inSource_{test::SourceDir()};
};

TEST_F(ShippedDataTest, ScreensAndButtonsLoadAndFitTheLayout) {
  CheckPicture(Find({{"StartScreen", ""}, {"GUIBPicture", "StartScreen"}}));
  CheckPicture(Find({{"Game", ""}, {"Level", ""}, {"GUIBPicture", "Background"}}));
  for (const char* name : {"More", "Start"}) CheckButton(Find({{"StartScreen", ""}, {"GUIButton", name}}));
  for (const char* name : {"Pause", "Options"}) CheckButton(Find({{"Game", ""}, {"GUIButton", name}}));
}

TEST_F(ShippedDataTest, RabbitGiftsAndSmileLoadWithTheirFrames) {
  // The rabbit and the gifts are one lane (64 pixels) wide; the rabbit's hop has frames.
  CheckAnimation(Find({{"Game", ""}, {"Level", ""}, {"Rabbit", ""}, {"DSprite", "Rabbit"}}), 64, 64);
  for (int i = 1; i <= 8; ++i)
    CheckAnimation(Find({{"Game", ""}, {"Level", ""}, {"Gift", "gift" + std::to_string(i)}}), 64, 64);
  // The smile is held only to an upper limit of 64 by 64 for its whole picture, with no frames
  // checked.
  const props::PropertyNode& smile = Find({{"Game", ""}, {"Level", ""}, {"Smile", "smile1"}});
  platform::ImageInfo info = Decode(smile);
  EXPECT_LE(info.width, 64u);
  EXPECT_LE(info.height, 64u);
}

TEST_F(ShippedDataTest, SoundsAndMusicLoad) {
  // These paths are spelled out here, so renaming a sound means changing this list as well.
  for (const char* path : {"data/sounds/jump.ogg", "data/sounds/get.ogg", "data/sounds/button.ogg"})
    EXPECT_TRUE(platform::sound::LoadSample(path, 3, platform::sound::kSampleOverPosition)) << path;
  EXPECT_TRUE(platform::sound::LoadMusic("data/music/game.mod", platform::sound::kMusicLoop));
}

}  // namespace
