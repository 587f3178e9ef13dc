// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Window messages: delivery to the registered handler, and backend events turned into
// messages (focus changes reach every window).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/Messages.h"

namespace {

using platform::Event;
using platform::EventKind;
using platform::Message;

struct Received {
  platform::WindowId window;
  Message message;
  uintptr_t wParam;
  intptr_t lParam;
  bool operator==(const Received&) const = default;
};

class MessagesTest : public ::testing::Test {
 protected:
  void Listen(platform::WindowId window) {
    platform::SetMessageHandler(window, [this](platform::WindowId w, Message m, uintptr_t wp, intptr_t lp) {
      received.push_back({w, m, wp, lp});
      return platform::MessageResult{7};
    });
  }
  ~MessagesTest() override {
    for (platform::WindowId w : {1u, 2u, 3u}) platform::RemoveMessageHandler(w);
  }
  std::vector<Received> received;
};

TEST_F(MessagesTest, EventsBecomeTheirMessages) {
  Listen(1);
  Listen(2);
  auto make = [](EventKind kind, int32_t x = 0, int32_t y = 0, uint8_t code = 0, bool repeat = false) {
    Event e;
    e.kind = kind;
    e.window = 1;
    e.x = x;
    e.y = y;
    e.scanCode = code;
    e.repeat = repeat;
    return e;
  };
  struct Case {
    Event event;
    bool altHeld;
    Received expected;
  } cases[] = {
      {make(EventKind::MouseMove, 12, 34), false, {1, Message::MouseMove, 0, platform::PackPoint(12, 34)}},
      {make(EventKind::ButtonDown, 5, 6), false, {1, Message::LButtonDown, 0, platform::PackPoint(5, 6)}},
      {make(EventKind::ButtonUp, 5, 6), false, {1, Message::LButtonUp, 0, platform::PackPoint(5, 6)}},
      {make(EventKind::KeyDown, 0, 0, 0x19), false, {1, Message::KeyDown, 0x19, 0}},
      {make(EventKind::KeyDown, 0, 0, 0x19, true), false, {1, Message::KeyDown, 0x19, 1}},
      {make(EventKind::KeyDown, 0, 0, 0x19), true, {1, Message::SysKeyDown, 0x19, 0}},
      {make(EventKind::KeyUp, 0, 0, 0x19), false, {1, Message::KeyUp, 0x19, 0}},
      {make(EventKind::Minimized), false, {1, Message::Size, platform::sizekind::Minimized, 0}},
      {make(EventKind::Restored), false, {1, Message::Size, platform::sizekind::Restored, 0}},
      {make(EventKind::CloseRequested), false, {1, Message::Close, 0, 0}},
      {make(EventKind::Exposed), false, {1, Message::Paint, 0, 0}},
  };
  for (const Case& c : cases) {
    received.clear();
    platform::DeliverEvent(c.event, c.altHeld);
    ASSERT_EQ(received.size(), 1u) << static_cast<int>(c.event.kind);
    EXPECT_EQ(received[0], c.expected) << static_cast<int>(c.event.kind);
  }
}

TEST_F(MessagesTest, FocusChangesActivateOrDeactivateEveryWindow) {
  Listen(1);
  Listen(3);
  Event lost;
  lost.kind = EventKind::FocusLost;
  lost.window = 3;
  platform::DeliverEvent(lost);
  Event gained;
  gained.kind = EventKind::FocusGained;
  gained.window = 1;
  platform::DeliverEvent(gained);
  EXPECT_EQ(received, (std::vector<Received>{{1, Message::ActivateApp, 0, 0},
                                             {3, Message::ActivateApp, 0, 0},
                                             {1, Message::ActivateApp, 1, 0},
                                             {3, Message::ActivateApp, 1, 0}}));
}

TEST_F(MessagesTest, HandlersMayGoAwayWhileAMessageTravels) {
  EXPECT_EQ(platform::SendWindowMessage(1, Message::Paint, 0, 0), 0) << "no handler, no result";
  int calls = 0;
  // Window 1 unregisters itself and window 2 on the way; broadcasting goes on safely.
  platform::SetMessageHandler(1, [&](platform::WindowId, Message, uintptr_t, intptr_t) {
    ++calls;
    platform::RemoveMessageHandler(1);
    platform::RemoveMessageHandler(2);
    return platform::MessageResult{3};
  });
  Listen(2);
  platform::BroadcastWindowMessage(Message::ActivateApp, 1, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(platform::SendWindowMessage(1, Message::Paint, 0, 0), 0);
  Listen(1);
  EXPECT_EQ(platform::SendWindowMessage(1, Message::Paint, 0, 0), 7);
}

TEST(PackPointTest, NegativeAndLargeCoordinatesRoundTrip) {
  for (auto [x, y] : {std::pair{0, 0}, {-5, 7}, {639, 479}, {-32768, 32767}}) {
    const intptr_t packed = platform::PackPoint(x, y);
    EXPECT_EQ(platform::PointX(packed), x);
    EXPECT_EQ(platform::PointY(packed), y);
  }
}

}  // namespace
