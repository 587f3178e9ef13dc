// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog toolkit without a window: units, focus, keys, pointer and the check box, driven
// by events straight into a Dialog.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard/Keyboard.h"
#include "platform/dialog/Dialog.h"

namespace {

using platform::ControlKind;
using platform::Event;
using platform::EventKind;
namespace style = platform::controlstyle;

// Six pixels go to four horizontal units and thirteen to eight vertical ones. The slider at x 10,
// width 80 thus spans pixels 15 to 135, and at y 40, height 12 it spans 65 to 85.
constexpr platform::DialogBaseUnits kBase{6, 13};
// Unscoped with a fixed type, so the names pass as int32_t ids and compare with logged commands
// without a cast.
enum : int32_t { kOk = platform::dialogcommand::Ok, kOther = 7, kEdit = 10, kSlider = 11, kBox = 12, kPlainBox = 13 };

// A small dialog with one control of each kind; tab stops in template order are
// kOk, kEdit, kOther, kSlider, kBox (kPlainBox has none, statics and group boxes take none).
platform::DialogTemplate SampleTemplate() {
  platform::DialogTemplate t;
  t.caption = "Sample";
  t.width = 160;
  t.height = 120;
  // The order of the rows matters: the focus tests walk this list from top to bottom, so moving a
  // row changes what they must expect. The group box and the label share kNoControlId, so an id
  // cannot tell them apart.
  t.controls = {
      {kOk, ControlKind::DefPushButton, "OK", 10, 100, 50, 14, style::TabStop},
      {platform::kNoControlId, ControlKind::GroupBox, "Group", 4, 4, 150, 90, style::CenterText},
      {platform::kNoControlId, ControlKind::Static, "Label", 10, 16, 40, 12, 0},
      {kEdit, ControlKind::Edit, "", 60, 16, 40, 12, style::ReadOnly | style::Border | style::TabStop},
      {kOther, ControlKind::PushButton, "Other", 70, 100, 50, 14, style::TabStop},
      {kSlider, ControlKind::Trackbar, "", 10, 40, 80, 12, style::TabStop},
      {kBox, ControlKind::CheckBox, "Box", 10, 60, 60, 12, style::AutoCheck | style::TabStop},
      {kPlainBox, ControlKind::CheckBox, "Plain", 80, 60, 60, 12, style::AutoCheck},
  };
  return t;
}

// Holds a live Dialog and a log of the commands it sends. Events go straight into HandleEvent, so
// a test can check the state as soon as a helper returns.
class DialogTest : public ::testing::Test {
 protected:
  // The procedure prepares the slider on opening and logs commands, but does not end the dialog.
  // That lets one test send Enter, Escape and a close request in a row.
  DialogTest()
      : dialog(SampleTemplate(), kBase,
               [this](platform::Dialog& d, const platform::Message& message) {
                 if (message.kind == platform::MessageKind::DialogOpened) {
                   // The range goes first because a position is clamped to the range in force when
                   // it is set.
                   d.SetTrackbarRange(kSlider, 1, 5);
                   d.SetTrackbarPos(kSlider, 1);
                 }
                 if (message.kind == platform::MessageKind::DialogCommand) commands.push_back(message.dialogCommand);
                 return platform::MessageResult{1};
               }) {
    dialog.Initialize();
  }

  // Sends a single event with no matching release; tests press Tab six times running this way. The
  // repeat flag keeps its default, so a held key needs an Event built by hand.
  void Key(uint8_t scanCode, EventKind kind = EventKind::KeyDown) {
    Event event;
    event.kind = kind;
    event.scanCode = scanCode;
    dialog.HandleEvent(event);
  }
  void Pad(platform::PadButton button, EventKind kind = EventKind::PadButtonDown) {
    Event event;
    event.kind = kind;
    event.padButton = button;
    dialog.HandleEvent(event);
  }
  // Coordinates are pixels inside the dialog, the same space that RectOf returns.
  void Pointer(EventKind kind, int32_t x, int32_t y) {
    Event event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    dialog.HandleEvent(event);
  }
  // Both halves are needed: buttons and check boxes act on the release, and without it a trackbar
  // would go on following the pointer.
  void Click(int32_t x, int32_t y) {
    Pointer(EventKind::ButtonDown, x, y);
    Pointer(EventKind::ButtonUp, x, y);
  }
  // Works the pixels out from a fresh template instead of asking the dialog. An id that is not in
  // the template gives a default Rect, and kNoControlId gives the group box, the first row that
  // carries it.
  platform::Rect RectOf(int32_t id) const {
    // The loop binds to a data member of the temporary template, which keeps the whole template
    // alive until the loop ends. A function returning a reference to the controls would not extend
    // it this way before C++23.
    for (const platform::ControlTemplate& control : SampleTemplate().controls) {
      if (control.id == id) return platform::ControlRectInPixels(control, kBase);
    }
    return {};
  }
  int32_t CenterX(int32_t id) const { return (RectOf(id).left + RectOf(id).right) / 2; }
  int32_t CenterY(int32_t id) const { return (RectOf(id).top + RectOf(id).bottom) / 2; }

  std::vector<int32_t> commands;
  platform::Dialog dialog;
};

TEST(DialogUnitsTest, ConvertsLikeDesktopDialogs) {
  struct Case {
    int32_t number, numerator, denominator, expected;
  } cases[] = {{41, 6, 4, 62}, {132, 13, 8, 215}, {14, 13, 8, 23}, {153, 13, 8, 249}, {-41, 6, 4, -62}, {5, 3, 0, 0}};
  // Halves round away from zero: 41 x 6 / 4 is 61.5 and gives 62, and -41 gives -62, where plain
  // integer division would cut to 61 and -61. A zero denominator gives 0 instead of dividing.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ScaleRounded(c.number, c.numerator, c.denominator), c.expected)
        << c.number << "x" << c.numerator;
  }
  // Position and size round separately: x 41 → 62, width 50 → 75, y 132 → 215, height 14 → 23.
  platform::ControlTemplate apply{1, ControlKind::DefPushButton, "Apply", 41, 132, 50, 14, 0};
  platform::Rect rect = platform::ControlRectInPixels(apply, kBase);
  EXPECT_EQ(rect.left, 62);
  EXPECT_EQ(rect.top, 215);
  EXPECT_EQ(rect.right, 62 + 75);
  // Scaling the bottom edge in one go would give 146 x 13 / 8 = 237.25, so 237. Rounding the top
  // and the height apart gives 238, and this line tells the two ways apart.
  EXPECT_EQ(rect.bottom, 215 + 23);

  platform::DialogTemplate options;
  options.width = 132;
  options.height = 153;
  // The size is known from construction on, without Initialize and with a null procedure. The
  // width is exactly 132 x 6 / 4 = 198; the height, 153 x 13 / 8 = 248.625, goes up to 249.
  platform::Dialog dialog(options, kBase, nullptr);
  EXPECT_EQ(dialog.Width(), 198);
  EXPECT_EQ(dialog.Height(), 249);
}

TEST_F(DialogTest, TabAndShiftTabCycleThroughTabStopsInTemplateOrder) {
  EXPECT_EQ(dialog.FocusedId(), kOk);  // the first tab stop when the procedure chose none
  std::vector<int32_t> forward;
  // Six presses over five stops, so the last two show the wrap from kBox to kOk and on to kEdit.
  for (int i = 0; i < 6; ++i) {
    Key(platform::scancode::Tab);
    forward.push_back(dialog.FocusedId());
  }
  EXPECT_EQ(forward, (std::vector<int32_t>{kEdit, kOther, kSlider, kBox, kOk, kEdit}));

  // Shift is sent once and stays down, so the dialog has to remember it between events. The walk
  // back starts at kEdit, where the forward one stopped.
  Key(platform::scancode::LeftShift);
  std::vector<int32_t> backward;
  for (int i = 0; i < 6; ++i) {
    Key(platform::scancode::Tab);
    backward.push_back(dialog.FocusedId());
  }
  EXPECT_EQ(backward, (std::vector<int32_t>{kOk, kBox, kSlider, kOther, kEdit, kOk}));

  Key(platform::scancode::LeftShift, EventKind::KeyUp);
  Key(platform::scancode::Tab);
  EXPECT_EQ(dialog.FocusedId(), kEdit);
  EXPECT_TRUE(commands.empty());
}

// Enter goes to the focused push button if there is one, otherwise to the default button. Escape
// and the close request both come out as Cancel, hence the two Cancels in a row.
TEST_F(DialogTest, EnterEscapeAndCloseBoxBecomeCommands) {
  Key(platform::scancode::Tab);  // focus on the edit: Enter still means the default button
  Key(platform::scancode::Enter);
  Key(platform::scancode::Escape);
  Event close;
  close.kind = EventKind::CloseRequested;
  dialog.HandleEvent(close);
  EXPECT_EQ(commands, (std::vector<int32_t>{kOk, platform::dialogcommand::Cancel, platform::dialogcommand::Cancel}));

  commands.clear();
  Key(platform::scancode::Tab);  // a focused push button takes Enter for itself
  ASSERT_EQ(dialog.FocusedId(), kOther);
  Key(platform::scancode::Enter);
  Key(platform::scancode::Space);
  EXPECT_EQ(commands, (std::vector<int32_t>{kOther, kOther}));
}

TEST_F(DialogTest, EndedDialogIgnoresFurtherEvents) {
  dialog.EndDialog(5);
  // The focus is on kOk, so this Enter would log a command if the dialog were still open.
  Key(platform::scancode::Enter);
  EXPECT_TRUE(dialog.Ended());
  EXPECT_EQ(dialog.Result(), 5);
  EXPECT_TRUE(commands.empty());
}

TEST_F(DialogTest, TrackbarKeysStayWithinRange) {
  ASSERT_TRUE(dialog.SetFocus(kSlider));
  // The position carries over from row to row, so the rows cannot be reordered. From 1, Left has
  // nowhere to go, and Right after End stays at 5. With a range of 1 to 5 a page comes out as a
  // single step.
  struct Step {
    uint8_t key;
    int32_t expected;
  } steps[] = {
      {platform::scancode::Left, 1},     {platform::scancode::Right, 2},  {platform::scancode::Down, 3},
      {platform::scancode::Up, 2},       {platform::scancode::End, 5},    {platform::scancode::Right, 5},
      {platform::scancode::PageUp, 4},   {platform::scancode::Home, 1},   {platform::scancode::PageDown, 2},
  };
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ(dialog.GetTrackbarPos(kSlider), step.expected) << "after key " << int{step.key};
  }

  // The page is a fifth of the range.
  dialog.SetTrackbarRange(kSlider, 0, 100);
  dialog.SetTrackbarPos(kSlider, 50);
  // A page is 100 / 5 = 20, so 50 becomes 70.
  Key(platform::scancode::PageDown);
  EXPECT_EQ(dialog.GetTrackbarPos(kSlider), 70);
  // Setting the range or the position clamps.
  dialog.SetTrackbarRange(kSlider, 0, 10);
  // The position was 70 and is pulled down to the new upper end.
  EXPECT_EQ(dialog.GetTrackbarPos(kSlider), 10);
  dialog.SetTrackbarPos(kSlider, -3);
  EXPECT_EQ(dialog.GetTrackbarPos(kSlider), 0);
}

TEST_F(DialogTest, TrackbarFollowsDraggedThumbAndPagesOnChannelClicks) {
  platform::Rect rect = RectOf(kSlider);
  int32_t y = CenterY(kSlider);
  // The thumb sits at the left end for position 1.
  Pointer(EventKind::ButtonDown, rect.left + 8, y);
  EXPECT_EQ(dialog.FocusedId(), kSlider);
  // The centre is pixel 75, halfway along 15 to 135, which is the middle value of 1 to 5. Once the
  // thumb is held the pointer may leave the control; past the right end the value stops at 5.
  Pointer(EventKind::MouseMove, CenterX(kSlider), y + 40);  // vertical distance does not matter
  EXPECT_EQ(dialog.GetTrackbarPos(kSlider), 3);
  Pointer(EventKind::MouseMove, rect.right + 50, y);
  EXPECT_EQ(dialog.GetTrackbarPos(kSlider), 5);
  Pointer(EventKind::ButtonUp, rect.right + 50, y);
  Pointer(EventKind::MouseMove, rect.left, y);  // released: moving no longer drags
  EXPECT_EQ(dialog.GetTrackbarPos(kSlider), 5);

  Click(rect.left + 4, y);  // left of the thumb: one page down toward the pointer
  EXPECT_EQ(dialog.GetTrackbarPos(kSlider), 4);
  Click(rect.right - 2, y);  // right of it: one page back up
  EXPECT_EQ(dialog.GetTrackbarPos(kSlider), 5);
  EXPECT_TRUE(commands.empty());
}

TEST_F(DialogTest, CheckBoxTogglesByClickAndSpace) {
  int32_t x = RectOf(kBox).left + 5, y = CenterY(kBox);
  Click(x, y);
  EXPECT_TRUE(dialog.IsChecked(kBox));
  EXPECT_EQ(dialog.FocusedId(), kBox);
  Click(x, y);
  EXPECT_FALSE(dialog.IsChecked(kBox));

  // Released outside: no click.
  Pointer(EventKind::ButtonDown, x, y);
  // The box ends at pixel 118 and y is 108, so the release at 208 is well outside it.
  Pointer(EventKind::MouseMove, x, y + 100);
  Pointer(EventKind::ButtonUp, x, y + 100);
  EXPECT_FALSE(dialog.IsChecked(kBox));

  Key(platform::scancode::Space);
  EXPECT_TRUE(dialog.IsChecked(kBox));
  // A repeat has to be ignored, or holding Space would flip the box back and forth; here it would
  // end up unchecked.
  Event held;
  held.kind = EventKind::KeyDown;
  held.scanCode = platform::scancode::Space;
  held.repeat = true;
  dialog.HandleEvent(held);
  EXPECT_TRUE(dialog.IsChecked(kBox));

  // A box without a tab stop still takes a click and the focus.
  Click(RectOf(kPlainBox).left + 5, CenterY(kPlainBox));
  EXPECT_TRUE(dialog.IsChecked(kPlainBox));
  EXPECT_EQ(dialog.FocusedId(), kPlainBox);
  // Two clicks and one Space on kBox, then one click on kPlainBox. The press released outside and
  // the repeated Space log nothing.
  EXPECT_EQ(commands, (std::vector<int32_t>{kBox, kBox, kBox, kPlainBox}));
}

TEST_F(DialogTest, APadWalksTheDialogAsTheKeysDo) {
  using platform::PadButton;
  // Down and right are Tab, up and left Shift+Tab, except that left and right move a trackbar.
  const std::vector<std::pair<PadButton, int32_t>> walk = {
      {PadButton::DpadDown, kEdit}, {PadButton::DpadRight, kOther}, {PadButton::DpadDown, kSlider},
      {PadButton::DpadDown, kBox},  {PadButton::DpadDown, kOk},     {PadButton::DpadUp, kBox},
      {PadButton::DpadLeft, kSlider}};
  for (const auto& [button, focused] : walk) {
    Pad(button);
    EXPECT_EQ(dialog.FocusedId(), focused) << static_cast<int>(button);
  }
  // With the focus on the slider, left and right change its value instead of the focus: 1, 2, 3
  // and back to 2.
  Pad(PadButton::DpadRight);
  Pad(PadButton::DpadRight);
  Pad(PadButton::DpadLeft);
  EXPECT_EQ(dialog.GetTrackbarPos(kSlider), 2);
  EXPECT_EQ(dialog.FocusedId(), kSlider);
  Pad(PadButton::A);
  EXPECT_TRUE(commands.empty()) << "A on a trackbar presses nothing";

  Pad(PadButton::DpadDown);
  Pad(PadButton::A);
  Pad(PadButton::A, EventKind::PadButtonUp);
  EXPECT_TRUE(dialog.IsChecked(kBox));
  Pad(PadButton::DpadDown);
  Pad(PadButton::Start);  // no meaning in a dialog
  // A acts on the press: kOk is logged although no release follows.
  Pad(PadButton::A);
  EXPECT_EQ(commands, (std::vector<int32_t>{kBox, kOk}));
}

TEST_F(DialogTest, PadBCancels) {
  Pad(platform::PadButton::B);
  EXPECT_EQ(commands, (std::vector<int32_t>{platform::dialogcommand::Cancel}));
}

TEST_F(DialogTest, PushButtonClicksOnReleaseOverIt) {
  int32_t x = CenterX(kOther), y = CenterY(kOther);
  Pointer(EventKind::ButtonDown, x, y);
  EXPECT_TRUE(commands.empty());
  Pointer(EventKind::ButtonUp, x, y);
  EXPECT_EQ(commands, (std::vector<int32_t>{kOther}));

  // Pressed, then focus lost before the release: nothing.
  Pointer(EventKind::ButtonDown, x, y);
  // Losing the focus drops the held press, so the release over kOther finds nothing to click and
  // the log keeps its single entry.
  Event lost;
  lost.kind = EventKind::FocusLost;
  dialog.HandleEvent(lost);
  Pointer(EventKind::ButtonUp, x, y);
  // Clicks on labels and group boxes reach nothing.
  Click(RectOf(kEdit).left - 5, CenterY(kEdit));
  EXPECT_EQ(commands, (std::vector<int32_t>{kOther}));
}

// An unknown id and a control of the wrong kind both get false: 99 is no control, kEdit no
// trackbar and kSlider no check box. A false from IsChecked can therefore also mean that the id is
// not a check box.
TEST_F(DialogTest, HandleCallsReportUnknownIds) {
  // ReadOnly does not stop code from setting the text.
  EXPECT_TRUE(dialog.SetItemText(kEdit, "42"));
  EXPECT_EQ(dialog.GetItemText(kEdit), "42");
  EXPECT_FALSE(dialog.SetItemText(99, "x"));
  EXPECT_FALSE(dialog.SetTrackbarPos(kEdit, 3));
  EXPECT_FALSE(dialog.SetCheck(kSlider, true));
  EXPECT_FALSE(dialog.IsChecked(kSlider));
  EXPECT_FALSE(dialog.SetFocus(platform::kNoControlId));
}

}  // namespace
