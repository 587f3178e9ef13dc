// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend's game controllers on a virtual joystick SDL itself maps as a standard pad:
// plugged in while running, its buttons and stick read back, its button events named, and
// unplugged again. No controller and no display are needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/sdl/SdlPads.h"

namespace {

using platform::PadButton;
using platform::sdl::SdlPads;

class SdlPadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    pads = std::make_unique<SdlPads>();
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    pads.reset();
    SDL_Quit();
  }

  // Plugs in a pad whose buttons and axes are numbered as SDL's standard controller's.
  int Plug() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Velmora test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    return index;
  }

  // Lets SDL turn the joystick's changes into events and hands them to the pads, as the
  // backend's event loop does; returns the pad buttons pressed (down events) in order.
  std::vector<PadButton> Pump() {
    std::vector<PadButton> pressed;
    SDL_Event event;
    SDL_PumpEvents();
    while (SDL_PollEvent(&event)) {
      pads->HandleDeviceEvent(event);
      if (auto button = SdlPads::ButtonOf(event); button && event.type == SDL_CONTROLLERBUTTONDOWN)
        pressed.push_back(*button);
    }
    return pressed;
  }

  std::unique_ptr<SdlPads> pads;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlPadsTest, APadPluggedInWhileRunningIsReadAndUnpluggedAgain) {
  Pump();
  const uint32_t before = pads->Read().connected;  // a machine may have real pads of its own
  const int index = Plug();
  Pump();
  ASSERT_EQ(pads->Read().connected, before + 1) << "SDL's controller API knows the pad";

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);  // no meaning to the game
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickUpdate();
  const std::vector<PadButton> pressed = Pump();
  EXPECT_EQ(pressed, (std::vector<PadButton>{PadButton::A, PadButton::DpadLeft}));
  platform::PadState state = pads->Read();
  EXPECT_EQ(state.buttons, (1u << static_cast<unsigned>(PadButton::A)) |
                               (1u << static_cast<unsigned>(PadButton::DpadLeft)));
  EXPECT_EQ(state.leftX, -1.0f);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickUpdate();
  Pump();
  EXPECT_EQ(pads->Read().leftX, 1.0f);

  SDL_JoystickClose(joystick);
  joystick = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  Pump();
  EXPECT_EQ(pads->Read().connected, before);
  EXPECT_EQ(pads->Read().buttons, 0u);
}

}  // namespace
