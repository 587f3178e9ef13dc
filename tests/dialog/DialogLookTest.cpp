// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog painted in a rounded look: each kind of control in the look's colours, in the same
// places as the plain look, with its states (focus, held, checked) shown.
#include <gtest/gtest.h>

#include "platform/dialog/Dialog.h"

namespace {

using platform::ControlKind;
using platform::Event;
using platform::EventKind;
namespace style = platform::controlstyle;

constexpr platform::DialogBaseUnits kBase{6, 13};
enum : int32_t { kOk = 1, kOther = 7, kEdit = 10, kSlider = 11, kBox = 12 };

platform::DialogTemplate SampleTemplate() {
  platform::DialogTemplate t;
  t.caption = "Sample";
  t.width = 160;
  t.height = 120;
  t.controls = {
      {kOk, ControlKind::DefPushButton, "", 10, 100, 50, 14, style::TabStop},
      {kOther, ControlKind::PushButton, "", 70, 100, 50, 14, style::TabStop},
      {kEdit, ControlKind::Edit, "", 60, 16, 40, 12, style::ReadOnly | style::Border | style::TabStop},
      {kSlider, ControlKind::Trackbar, "", 10, 40, 80, 12, style::TabStop},
      {kBox, ControlKind::CheckBox, "", 10, 60, 60, 12, style::AutoCheck | style::TabStop},
  };
  return t;
}

// Flat shades, so that a pixel tells which colour reached it.
platform::DialogLook TestLook() {
  platform::DialogLook look;
  look.rounded = true;
  look.panel = {0xFF102030, 0xFF102030};
  look.button = {{0xFF0000C0, 0xFF0000C0}, {0xFF00C000, 0xFF00C000}, 0xFF000040, 0xFF004000, 0xFFFFFFFF, 0};
  look.defaultButton = {{0xFFC00000, 0xFFC00000}, {0xFFC0C000, 0xFFC0C000}, 0xFF400000, 0xFF404000, 0xFFFFFFFF, 0};
  look.field = 0xFFE0E0E0;
  look.fieldBorder = 0xFF808080;
  look.selection = 0xFF0000FF;
  look.channel = 0xFF404040;
  look.channelBorder = 0xFF202020;
  look.checkMark = 0xFFFFFF00;
  look.focusGlow = 0xFF00FFFF;
  return look;
}

class DialogLookTest : public ::testing::Test {
 protected:
  DialogLookTest() : dialog(SampleTemplate(), kBase, nullptr) {
    dialog.Initialize();
    dialog.SetTrackbarRange(kSlider, 0, 4);
    dialog.SetFocus(kEdit);
  }

  platform::Surface Painted(const platform::DialogLook& look) const {
    platform::Surface frame(static_cast<uint32_t>(dialog.Width()), static_cast<uint32_t>(dialog.Height()));
    dialog.Paint(frame, nullptr, look);
    return frame;
  }
  static platform::Rect RectOf(int32_t id) {
    for (const platform::ControlTemplate& control : SampleTemplate().controls) {
      if (control.id == id) return platform::ControlRectInPixels(control, kBase);
    }
    return {};
  }
  // Just below the middle: under a button's gloss, which covers its upper half.
  static uint32_t Below(const platform::Surface& frame, int32_t id, int32_t dx = 0) {
    const platform::Rect r = RectOf(id);
    return frame.Pixel(static_cast<uint32_t>((r.left + r.right) / 2 + dx), static_cast<uint32_t>((r.top + r.bottom) / 2 + 2));
  }
  void Pointer(EventKind kind, int32_t id) {
    Event event;
    event.kind = kind;
    event.x = (RectOf(id).left + RectOf(id).right) / 2;
    event.y = (RectOf(id).top + RectOf(id).bottom) / 2;
    dialog.HandleEvent(event);
  }

  platform::Dialog dialog;
};

TEST_F(DialogLookTest, EachKindInTheLooksColoursWhereThePlainLookPutsIt) {
  const platform::Surface plain = Painted(platform::ClassicDialogLook());
  const platform::Surface rounded = Painted(TestLook());
  EXPECT_EQ(plain.Pixel(1, 1), platform::dialogcolor::Face);
  EXPECT_EQ(plain.Pixel(2, 2), plain.Pixel(1, 1));
  EXPECT_EQ(Below(plain, kOther), platform::dialogcolor::ButtonFace);

  EXPECT_EQ(rounded.Pixel(1, 1), 0xFF102030u);
  EXPECT_EQ(Below(rounded, kOk), 0xFFC00000u) << "the default button in its own colours";
  EXPECT_EQ(Below(rounded, kOther), 0xFF0000C0u);
  EXPECT_EQ(Below(rounded, kEdit), 0xFFE0E0E0u);
  // Pills: a button's corner pixel is mostly panel, its side's middle all face.
  const platform::Rect ok = RectOf(kOk);
  const uint32_t corner = rounded.Pixel(static_cast<uint32_t>(ok.left), static_cast<uint32_t>(ok.top));
  EXPECT_LT((corner >> 16) & 0xFF, 0x40u) << std::hex << corner;
  // The focus glows around the focused field, outside its own rectangle.
  const platform::Rect edit = RectOf(kEdit);
  EXPECT_NE(rounded.Pixel(static_cast<uint32_t>(edit.left - 2), static_cast<uint32_t>((edit.top + edit.bottom) / 2)),
            0xFF102030u);
  EXPECT_EQ(rounded.Pixel(static_cast<uint32_t>(RectOf(kOther).left - 2), static_cast<uint32_t>((ok.top + ok.bottom) / 2)),
            0xFF102030u) << "no glow around a button without the focus";
}

TEST_F(DialogLookTest, AButtonIsLitUnderThePointerAndHeldAndACheckedBoxCarriesItsMark) {
  Pointer(EventKind::MouseMove, kOther);
  EXPECT_EQ(Below(Painted(TestLook()), kOther), 0xFF00C000u) << "lit under the pointer";
  Pointer(EventKind::ButtonDown, kOk);
  platform::Surface held = Painted(TestLook());
  EXPECT_EQ(Below(held, kOther), 0xFF0000C0u) << "the pointer has left it";
  EXPECT_EQ(Below(held, kOk), 0xFFC0C000u);
  Pointer(EventKind::ButtonUp, kOk);  // the click ends; the focus stays on the button
  EXPECT_EQ(Below(Painted(TestLook()), kOk), 0xFFC0C000u) << "focused: lit";

  const platform::Rect box = RectOf(kBox);
  // The box sits at the top of its control (it is not centred vertically); the tick's lowest point.
  const uint32_t tickX = static_cast<uint32_t>(box.left + 5), tickY = static_cast<uint32_t>(box.top + 9);
  EXPECT_NE(Painted(TestLook()).Pixel(tickX, tickY), 0xFFFFFF00u);
  Pointer(EventKind::ButtonDown, kBox);
  Pointer(EventKind::ButtonUp, kBox);
  ASSERT_TRUE(dialog.IsChecked(kBox));
  EXPECT_EQ(Painted(TestLook()).Pixel(tickX, tickY), 0xFFFFFF00u);
}

}  // namespace

namespace {

TEST(DialogPainterTest, TextTooWideForItsPlaceIsCutWithDots) {
  // Without a font every character is one average width, 6 pixels here.
  platform::Surface frame(10, 10);
  const platform::DialogPainter painter(frame, nullptr, kBase);
  struct Case {
    const char* text;
    int32_t width;
    const char* shown;
  } cases[] = {{"Left, Keypad 4", 84, "Left, Keypad 4"},
               {"Left, Keypad 4", 83, "Left, Keyp..."},
               {"Left, Keypad 4", 60, "Left, K..."},
               {"Left", 10, "..."},
               {"", 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(painter.Fitted(c.text, c.width), c.shown) << c.text << " in " << c.width;
}

}  // namespace
