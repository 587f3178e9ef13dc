// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Window messages: delivery to the registered handler, and backend events turned into
// messages (focus changes reach every window).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/os/Messages.h"

namespace {

using platform::Event;
using platform::EventKind;
using platform::Message;
using platform::MessageKind;

// Registers handlers that record what reaches them, feeds in backend events or messages, and
// compares the recordings by value. DeliverEvent and SendWindowMessage have run the handlers by
// the time they return, so a test reads the recording straight afterwards. Handlers are kept per
// window number outside the test objects, which is why the fixture has to unregister them when a
// test ends.
struct Received {
  platform::WindowId window;
  Message message;
};

// Everything a received message carries, in a form gtest compares and prints.
auto Carried(const Received& r) {
  const Message& m = r.message;
  // The casts let a failed comparison print plain numbers. A field added to Message must be added
  // here too, or the tests will not notice when it differs.
  return std::tuple{r.window, static_cast<int>(m.kind), m.x, m.y, static_cast<int>(m.scanCode),
                    m.repeat, static_cast<int>(m.command), m.dialogCommand};
}
// The decltype names the tuple type that the overload above deduces, so that overload has to be
// defined first. The order is kept, so comparing two lists also compares the order of delivery.
std::vector<decltype(Carried(Received{}))> Carried(const std::vector<Received>& all) {
  std::vector<decltype(Carried(Received{}))> out;
  for (const Received& r : all) out.push_back(Carried(r));
  return out;
}

class MessagesTest : public ::testing::Test {
 protected:
  // The handler holds a pointer to the fixture and so must not outlive it. The 7 is just a
  // recognisable result for SendWindowMessage to hand back.
  void Listen(platform::WindowId window) {
    platform::SetMessageHandler(window, [this, window](const Message& m) {
      received.push_back({window, m});
      return platform::MessageResult{7};
    });
  }
  // Removes windows 1 to 3 whether or not the test registered them; a test that listens on another
  // number has to add it here.
  ~MessagesTest() override {
    for (platform::WindowId w : {1u, 2u, 3u}) platform::RemoveMessageHandler(w);
  }
  std::vector<Received> received;
};

// Window 2 listens as well, although the events all name window 1, so a message delivered to the
// wrong window would make the count 2.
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
    // The Alt state is handed over beside the event: the same key 0x19 gives KeyDown without it
    // and AltKeyDown with it.
    bool altHeld;
    Message expected;
  } cases[] = {
      {make(EventKind::MouseMove, 12, 34), false, {.kind = MessageKind::MouseMove, .x = 12, .y = 34}},
      // The pointer goes on as the backend gave it, outside the frame and past 16 bits too.
      {make(EventKind::MouseMove, -5, 70000), false, {.kind = MessageKind::MouseMove, .x = -5, .y = 70000}},
      {make(EventKind::ButtonDown, 5, 6), false, {.kind = MessageKind::LeftButtonDown, .x = 5, .y = 6}},
      {make(EventKind::ButtonUp, 5, 6), false, {.kind = MessageKind::LeftButtonUp, .x = 5, .y = 6}},
      {make(EventKind::KeyDown, 0, 0, 0x19), false, {.kind = MessageKind::KeyDown, .scanCode = 0x19}},
      {make(EventKind::KeyDown, 0, 0, 0x19, true), false,
       {.kind = MessageKind::KeyDown, .scanCode = 0x19, .repeat = true}},
      {make(EventKind::KeyDown, 0, 0, 0x19), true, {.kind = MessageKind::AltKeyDown, .scanCode = 0x19}},
      {make(EventKind::KeyUp, 0, 0, 0x19), false, {.kind = MessageKind::KeyUp, .scanCode = 0x19}},
      {make(EventKind::Minimized), false, {.kind = MessageKind::Minimized}},
      {make(EventKind::Restored), false, {.kind = MessageKind::Restored}},
      {make(EventKind::CloseRequested), false, {.kind = MessageKind::CloseRequested}},
      {make(EventKind::Exposed), false, {.kind = MessageKind::Paint}},
  };
  for (const Case& c : cases) {
    received.clear();
    platform::DeliverEvent(c.event, c.altHeld);
    // Stops the test here on a wrong count, because received[0] is read next.
    ASSERT_EQ(received.size(), 1u) << static_cast<int>(c.event.kind);
    EXPECT_EQ(Carried(received[0]), Carried({1, c.expected})) << static_cast<int>(c.event.kind);
  }
}

TEST_F(MessagesTest, FocusChangesReachEveryWindow) {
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
  const Message leaving{.kind = MessageKind::ForegroundLost};
  const Message coming{.kind = MessageKind::ForegroundGained};
  // Each event names one window, yet both windows hear of it, and window 1 comes before 3 even
  // when the event names 3.
  EXPECT_EQ(Carried(received), Carried(std::vector<Received>{{1, leaving}, {3, leaving}, {1, coming}, {3, coming}}));
}

TEST_F(MessagesTest, HandlersMayGoAwayWhileAMessageTravels) {
  const Message paint{.kind = MessageKind::Paint};
  EXPECT_EQ(platform::SendWindowMessage(1, paint), 0) << "no handler, no result";
  int calls = 0;
  // Window 1 unregisters itself and window 2 on the way; broadcasting goes on safely.
  platform::SetMessageHandler(1, [&](const Message&) {
    ++calls;
    platform::RemoveMessageHandler(1);
    platform::RemoveMessageHandler(2);
    return platform::MessageResult{3};
  });
  Listen(2);
  Event gained;
  gained.kind = EventKind::FocusGained;
  gained.window = 2;
  platform::DeliverEvent(gained);  // reaches every window
  EXPECT_EQ(calls, 1);
  // Window 1 is called first and removes window 2 before its turn, so the broadcast must skip a
  // handler that was registered when it began.
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(platform::SendWindowMessage(1, paint), 0);
  // A number can be registered again after its removal, and the 7 shows that the new handler
  // answered.
  Listen(1);
  EXPECT_EQ(platform::SendWindowMessage(1, paint), 7);
}

}  // namespace
