// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameApp.h"

#include <string>

#include "app/PlayerSettings.h"
#include "audio/Audio.h"
#include "game/PlayerRecord.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace app {
namespace {

// Looks up a child the screens are built from; a missing one is named once on stderr so that
// whoever edits the property file learns what the game could not find.
props::PropertyNode* FindElement(props::PropertyNode* parent, const std::string& element, const std::string& name) {
  // A null parent comes back as null without a report, so one missing screen element gives one
  // message and not another for each child sought under it: without StartScreen, the lookups of
  // its picture, More and Start stay quiet.
  if (!parent) return nullptr;
  props::PropertyNode* child = parent->FindChild(element, name);
  if (!child) {
    const std::string missing = element + " \"" + name + "\" under " + parent->name;
    platform::Report(platform::ReportKind::MissingElement, missing,
                     platform::Printf(platform::Tr("%s has no element %s"), kPropertiesPath, missing.c_str()));
  }
  return child;
}

}  // namespace

// Sets only what window creation needs, plus the font objects. The fonts get their device parts in
// BuildDeviceObjects, and the other callbacks use all five pointers without a check, so each must
// be made here.
GameApp::GameApp(std::optional<uint32_t> seed) : world(seed) {
  windowTitle = "Velmora";
  iconPath = "data/images/velmora.png";
  creationWidth = 640;
  creationHeight = 480;
  smallFont = std::make_unique<platform::TextFont>("Verdana", 10, platform::fontflag::Bold);
  largeFont = std::make_unique<platform::TextFont>("Verdana", 40, platform::fontflag::Bold | platform::fontflag::AsciiOnly);
  labelFont = std::make_unique<platform::TextFont>("Verdana", 12, platform::fontflag::Bold);
  smallerFont = std::make_unique<platform::TextFont>("Verdana", 8, platform::fontflag::Bold);
  smallestFont = std::make_unique<platform::TextFont>("Verdana", 7, platform::fontflag::Bold);
}

GameApp::~GameApp() = default;

// Runs once, before the device objects are built from the property tree it loads. A file that
// exists but cannot be read is reported with its reason. Whatever went wrong, a tree without a
// root then ends start-up with a message to the player.
platform::Status GameApp::InitOnce() {
  const platform::Failure unread = properties.Load(kPropertiesPath);
  if (unread && !unread.Missing()) {
    platform::Report(platform::ReportKind::UnreadableFile, kPropertiesPath,
                     platform::Printf(platform::Tr("cannot read \"%s\": %s"), kPropertiesPath, unread.reason.c_str()));
  }
  if (!properties.GetRoot()) {
    ShowFatalError(platform::Printf(platform::Tr("The game's description could not be read from %s.\n"
                                                 "It is missing, unreadable or has no Properties element."),
                                    kPropertiesPath));
    return platform::kFail;
  }
  // Must be sent while loadingNotice is still 1, since HandleMessage draws the notice only then.
  // The reset to 0 at the end keeps later paints from drawing it over the game.
  platform::SendWindowMessage(windowHandle, {.kind = platform::MessageKind::Paint});
  OpenInput(windowHandle);
  audio::StartAudio(windowHandle, musicChannel);
  LoadPlayerSettings();
  loadingNotice = 0;
  return platform::kOk;
}

// Needs the tree from InitOnce. Whatever is loaded or built here has its counterpart in
// DestroyDeviceObjects, so a new object must be added to both.
platform::Status GameApp::BuildDeviceObjects() {
  props::PropertyNode* startScreen = FindElement(properties.GetRoot(), "StartScreen", "");
  startScreenPicture.Load(FindElement(startScreen, "GUIBPicture", "StartScreen"), device);
  moreButton.Load(FindElement(startScreen, "GUIButton", "More"), device);
  startButton.Load(FindElement(startScreen, "GUIButton", "Start"), device);

  props::PropertyNode* gameNode = FindElement(properties.GetRoot(), "Game", "");
  world.Load(FindElement(gameNode, "Level", ""), device);
  pauseButton.Load(FindElement(gameNode, "GUIButton", "Pause"), device);
  optionsButton.Load(FindElement(gameNode, "GUIButton", "Options"), device);

  smallFont->BuildDeviceObjects(device);
  largeFont->BuildDeviceObjects(device);
  labelFont->BuildDeviceObjects(device);
  smallerFont->BuildDeviceObjects(device);
  smallestFont->BuildDeviceObjects(device);
  audio::ApplyVolumes(game::playerRecord.musicVolume, game::playerRecord.soundVolume);
  return platform::kOk;
}

// Sets the drawing state that the screens rely on, then lets the fonts restore theirs. With this
// blend, a pixel of alpha 0.25 gives a quarter of its own colour and three quarters of what is
// already there.
platform::Status GameApp::RestoreDeviceState() {
  using namespace platform;
  device->SetRenderState(RenderState::CullMode, cull::None);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
  device->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
  // Point filtering takes the nearest texel instead of mixing neighbours, so pictures drawn at
  // their own size stay sharp.
  device->SetTextureStageState(0, TextureStageState::MinFilter, texfilter::Point);
  device->SetTextureStageState(0, TextureStageState::MagFilter, texfilter::Point);
  // The texture's alpha is multiplied by the vertex colour's: a vertex alpha of 255 leaves the
  // picture as it is, and 128 makes it about half as opaque.
  device->SetTextureStageState(0, TextureStageState::AlphaOp, texop::Modulate);
  device->SetTextureStageState(0, TextureStageState::AlphaArg1, texarg::Texture);
  device->SetTextureStageState(0, TextureStageState::AlphaArg2, texarg::Diffuse);
  device->SetVertexFormat(kScreenVertexFormat);
  smallFont->RestoreDeviceState();
  largeFont->RestoreDeviceState();
  labelFont->RestoreDeviceState();
  smallerFont->RestoreDeviceState();
  smallestFont->RestoreDeviceState();
  return kOk;
}

// Undoes the fonts' part of RestoreDeviceState. Pictures, buttons and the world are left alone
// here, as they are released only in DestroyDeviceObjects.
platform::Status GameApp::DropDeviceState() {
  smallFont->DropDeviceState();
  largeFont->DropDeviceState();
  labelFont->DropDeviceState();
  smallerFont->DropDeviceState();
  smallestFont->DropDeviceState();
  return platform::kOk;
}

// Releases the buttons, world and picture in the reverse of their loading order. The font objects
// themselves stay, so BuildDeviceObjects can build them again for another device.
platform::Status GameApp::DestroyDeviceObjects() {
  smallFont->DestroyDeviceObjects();
  largeFont->DestroyDeviceObjects();
  labelFont->DestroyDeviceObjects();
  smallerFont->DestroyDeviceObjects();
  smallestFont->DestroyDeviceObjects();
  optionsButton.Release();
  pauseButton.Release();
  world.Release();
  startButton.Release();
  moreButton.Release();
  startScreenPicture.Release();
  return platform::kOk;
}

// Comes last: once the font pointers are null, none of the device callbacks above may run again,
// because they dereference them.
platform::Status GameApp::CleanupOnce() {
  properties.Clear();
  smallFont.reset();
  largeFont.reset();
  labelFont.reset();
  smallerFont.reset();
  smallestFont.reset();
  keyboard.reset();
  controllers.reset();
  audio::FreeAudio(musicChannel);
  return platform::kOk;
}

// The wish is stored between construction and window creation, so it is already in place when the
// window and device are made. Returns 1 if that fails, else the loop's own code.
int RunGame(DisplayWish displayWish) {
  auto game = std::make_unique<GameApp>();
  game->displayWish = displayWish;
  if (game->CreateWindowAndDevice() < 0) {
    // The box has told the player; the exit status tells whoever started the game.
    game.reset();
    return 1;
  }
  int code = game->RunLoop();
  game.reset();
  return code;
}

}  // namespace app
