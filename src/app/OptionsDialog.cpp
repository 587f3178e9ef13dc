// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OptionsDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/PlayerSettings.h"
#include "audio/Audio.h"
#include "game/GameState.h"
#include "game/PlayerRecord.h"
#include "platform/framework/TextFont.h"
#include "platform/language/Language.h"

namespace app {
namespace {

using platform::ControlKind;
using platform::Tr;
using platform::TrMark;
namespace style = platform::controlstyle;

constexpr uint32_t kLabel = style::CenterVertically;
constexpr uint32_t kGroup = style::CenterText;
constexpr uint32_t kVolume = style::TabStop;
// Read-only but still a tab stop: the results can be reached with Tab, not edited.
constexpr uint32_t kStatistic = style::ReadOnly | style::CenterText | style::Border | style::TabStop;
// Given to controls that no code addresses later. FitCaptions also tells captions from the key
// fields by it, so a static text that gets filled in needs an id of its own.
constexpr int32_t kNone = platform::kNoControlId;

// The actions' names in the list of keys, in input::kActions' order.
constexpr const char* kActionNames[input::kActionCount] = {TrMark("Left"),    TrMark("Right"), TrMark("Pause"),
                                                           TrMark("Options"), TrMark("Mute"),  TrMark("Screenshot")};

// The room the controls have: inside the group boxes, which the English layout fills. The left
// column holds the results and the volumes, the right one the keys and the mute switch.
constexpr int32_t kInnerLeft = 14, kInnerRight = 118, kBoxLeft = 7, kBoxRight = 125;
// These must agree with the numbers written out in MakeOptionsTemplate: labels at 14 and 52 wide
// plus a gap of 7 put the fields at 73. FitCaptions works out its growth from them.
constexpr int32_t kLabelWidth = 52, kFieldGap = 7, kSmallestField = 24;
constexpr int32_t kKeysColumn = 132, kKeysLeft = 139, kKeysRight = 250, kKeyLabelWidth = 48, kSmallestKeys = 30;

// A control of `width` centred where it was, kept between `left` and `right`.
void CentreWithin(platform::ControlTemplate& control, int32_t width, int32_t left, int32_t right) {
  // Capping the width first keeps the clamp's lower bound from passing its upper one. Apply at 41,
  // 50 wide, has its centre at 66; widened to 80 between 7 and 125 it moves to 26.
  width = std::min(width, right - left);
  const int32_t centre = control.x + control.width / 2;
  control.x = std::clamp(centre - width / 2, left, right - width);
  control.width = width;
}

// Where a language's captions are longer than the English ones, the controls grow with them
// inside the box: the labels' column widens and the fields beside it narrow, the check box and
// the button widen about their centres.
void FitCaptions(platform::DialogTemplate& t) {
  // Measures with the same look that RunOptionsDialog draws with, so the widths found here match
  // the text on screen.
  const platform::TemplateTextMeasure measure(t, &GameDialogLook());
  auto units = [&measure](const std::string& text, int32_t extraPixels) {
    return measure.DialogUnitsFor(measure.Pixels(text) + extraPixels);
  };
  // The key fields are static texts too, but carry ids, so they count as fields and not as labels.
  auto isLabel = [](const platform::ControlTemplate& c) { return c.kind == ControlKind::Static && c.id == kNone; };
  // Starting from the English widths means a column can grow but never shrink.
  int32_t labelWidth = kLabelWidth, keyLabelWidth = kKeyLabelWidth;
  for (const platform::ControlTemplate& c : t.controls) {
    if (!isLabel(c)) continue;
    int32_t& width = c.x < kKeysColumn ? labelWidth : keyLabelWidth;
    width = std::max(width, units(c.text, 2));
  }
  // Caps the label at 118 - 14 - 7 - 24 = 73, a growth of at most 21, which leaves the 45 wide
  // field its smallest width of 24. A longer caption gets no more room than that.
  labelWidth = std::min(labelWidth, kInnerRight - kInnerLeft - kFieldGap - kSmallestField);
  // The same for the keys: at most 250 - 139 - 1 - 30 = 80, so a label grows by 32 at most and the
  // 64 wide key field keeps 32.
  keyLabelWidth = std::min(keyLabelWidth, kKeysRight - kKeysLeft - 1 - kSmallestKeys);
  const int32_t grow = labelWidth - kLabelWidth, keysGrow = keyLabelWidth - kKeyLabelWidth;
  for (platform::ControlTemplate& c : t.controls) {
    const bool right = c.x >= kKeysColumn;
    if (isLabel(c)) {
      c.width = right ? keyLabelWidth : labelWidth;
    } else if (c.kind == ControlKind::Edit || c.kind == ControlKind::Trackbar || c.kind == ControlKind::Static) {
      // Moving and narrowing by the same amount keeps the right edge in place: with a growth of 8,
      // a volume bar at 73, 45 wide, goes to 81 and 37, still ending at 118. Group boxes match no
      // branch and stay as they are.
      c.x += right ? keysGrow : grow;
      c.width -= right ? keysGrow : grow;
    } else if (c.kind == ControlKind::CheckBox) {
      const int32_t need = units(c.text, platform::kCheckBoxSize + platform::kCheckBoxGap + 2);
      if (need > c.width) CentreWithin(c, need, right ? kKeysLeft : kInnerLeft, right ? kKeysRight : kInnerRight);
    } else if (c.kind == ControlKind::DefPushButton) {
      const int32_t need = units(c.text, 12);
      // The button stands below the group boxes, so it may use their full outer width instead of
      // the room inside them.
      if (need > c.width) CentreWithin(c, need, kBoxLeft, kBoxRight);
    }
  }
}

}  // namespace

// Lays the dialog out in dialog units with the English measures, then lets FitCaptions adjust it
// for another language. Captions are translated while the template is built, so the language must
// be in force before the first call of OptionsDialogTemplate.
platform::DialogTemplate MakeOptionsTemplate() {
  platform::DialogTemplate t;
  t.caption = Tr("Options");
  t.width = 264;  // 132 for the controls of old, as much again for the keys' column
  t.height = 153;
  t.fontFace = "MS Sans Serif";
  t.fontPoints = 8;
  // The order matters as well as the places: Apply is drawn at the bottom but listed first, which
  // makes it the first tab stop and so the control that has the focus on opening.
  t.controls = {
      {optionsid::Apply, ControlKind::DefPushButton, Tr("Apply"), 41, 132, 50, 14, style::TabStop},
      {kNone, ControlKind::Static, Tr("Best Score"), 14, 41, 52, 12, kLabel},
      {kNone, ControlKind::GroupBox, Tr("[ Statistic ]"), 7, 7, 118, 53, kGroup},
      {kNone, ControlKind::Static, Tr("Max Level"), 14, 17, 52, 12, kLabel},
      {kNone, ControlKind::Static, Tr("Music Volume"), 14, 77, 52, 12, kLabel},
      {kNone, ControlKind::GroupBox, Tr("[ Options ]"), 7, 67, 118, 58, kGroup},
      {kNone, ControlKind::Static, Tr("Sound Volume"), 14, 89, 52, 12, kLabel},
      {optionsid::MusicVolume, ControlKind::Trackbar, "", 73, 77, 45, 12, kVolume},
      {optionsid::SoundVolume, ControlKind::Trackbar, "", 73, 89, 45, 12, kVolume},
      {optionsid::Fullscreen, ControlKind::CheckBox, Tr("Fullscreen mode"), 30, 106, 72, 12,
       style::AutoCheck | style::CenterText | style::CenterVertically | style::TabStop},
      {kNone, ControlKind::Static, Tr("Max Gifts"), 14, 29, 52, 12, kLabel},
      {optionsid::MaxLevel, ControlKind::Edit, "", 73, 16, 45, 13, kStatistic},
      {optionsid::MaxGifts, ControlKind::Edit, "", 73, 29, 45, 12, kStatistic},
      {optionsid::BestScore, ControlKind::Edit, "", 73, 41, 45, 13, kStatistic},
  };
  // The keys in use and the mute switch, in a column of their own to the right, so the controls
  // above keep their places and their order.
  t.controls.push_back({kNone, ControlKind::GroupBox, Tr("[ Keys ]"), 132, 7, 125, 94, kGroup});
  // One row for each action, 12 units apart: the first at 17, the sixth at 77, ending at 89 inside
  // a box that reaches 101. A further action needs a name in kActionNames, a free id after
  // FirstKeys and room in the box.
  for (int32_t i = 0; i < static_cast<int32_t>(input::kActionCount); ++i) {
    t.controls.push_back({kNone, ControlKind::Static, Tr(kActionNames[i]), 139, 17 + 12 * i, 48, 12, kLabel});
    t.controls.push_back({optionsid::FirstKeys + i, ControlKind::Static, "", 188, 17 + 12 * i, 64, 12, kLabel});
  }
  t.controls.push_back({optionsid::Mute, ControlKind::CheckBox, Tr("Mute music and sounds"), 146, 106, 104, 12,
                        style::AutoCheck | style::CenterText | style::CenterVertically | style::TabStop});
  // The English captions fit the layout as it stands.
  if (!platform::LanguageInForce().empty()) FitCaptions(t);
  return t;
}

namespace {

// Besides the drawing, the font set here decides how wide FitCaptions makes the controls, so a
// change of face or size also shifts the layout in translated versions.
platform::DialogLook MakeGameLook() {
  platform::DialogLook look;
  look.rounded = true;
  look.fontFace = "Verdana";
  look.fontPoints = 8;
  look.fontFlags = platform::fontflag::Bold;
  look.panel = {0xFFFFFFFF, 0xFFE4ECFA};
  look.panelBorder = 0xFFBCD6FF;
  look.text = 0xFF0C1A44;
  look.heading = 0xFF1F3777;
  look.groupFill = 0xFFF5F8FE;
  look.groupLine = 0xFFB4C8EC;
  // The Pause and Options buttons' blue, and Start's red for the default button.
  look.button = {{0xFF3D68BD, 0xFF1F3777}, {0xFF6F9CF0, 0xFF3358B0}, 0xFF9FC0FF, 0xFFE2EEFF, 0xFFEEF4FF, 0x990C1A44};
  look.defaultButton = {{0xFFE9475A, 0xFFA11C32}, {0xFFFF7B88, 0xFFD8283F}, 0xFFFFD36B, 0xFFFFF0B8, 0xFFFFF6E0, 0x994A0816};
  look.snow = 0xFFF3F7FF;
  look.field = 0xFFFFFFFF;
  look.fieldBorder = 0xFF9FB3D9;
  look.selection = 0xFF3D68BD;
  look.selectedText = 0xFFFFFFFF;
  look.channel = 0xFFD5DFF2;
  look.channelBorder = 0xFF9FB3D9;
  look.checkMark = 0xFFFFFFFF;
  look.focusGlow = 0xB36F9CF0;
  look.caption = {0xFF3D68BD, 0xFF1F3777};
  look.captionText = 0xFFFFFFFF;
  return look;
}

// Sixteen characters hold any 32-bit int: the longest, -2147483648, takes eleven and the closing
// zero.
std::string FormatInt(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%i", value);
  return text;
}

// Fills the controls each time the dialog opens, since the template is shared and holds no values.
// RaiseBestResults comes before the record is read, so the fields show the results as it leaves
// them.
void InitOptions(platform::Dialog& dialog) {
  game::RaiseBestResults();
  const game::PlayerRecord& record = game::playerRecord;
  dialog.SetItemText(optionsid::MaxLevel, FormatInt(record.maxLevel));
  dialog.SetItemText(optionsid::MaxGifts, FormatInt(record.maxGifts));
  dialog.SetItemText(optionsid::BestScore, FormatInt(record.bestScore));
  // The bars run from 1 to 5 and the record from 0 to 4, hence the + 1 here and the - 1 in
  // ApplyOptions: a stored 0 stands at the far end as 1, a stored 4 at 5. Change both sides
  // together.
  dialog.SetTrackbarRange(optionsid::MusicVolume, 1, 5);
  dialog.SetTrackbarRange(optionsid::SoundVolume, 1, 5);
  dialog.SetTrackbarPos(optionsid::MusicVolume, record.musicVolume + 1);
  dialog.SetTrackbarPos(optionsid::SoundVolume, record.soundVolume + 1);
  // The record stores the opposite of the box. ShowOptions has put the mode the game was in there
  // before opening the dialog, so the tick shows that mode and not a wish from an earlier run.
  dialog.SetCheck(optionsid::Fullscreen, record.windowed == 0);
  dialog.SetCheck(optionsid::Mute, Muted());
  for (size_t i = 0; i < input::kActionCount; ++i)
    dialog.SetItemText(optionsid::FirstKeys + static_cast<int32_t>(i), input::KeyNames(KeysInUse(), input::kActions[i]));
}

// Volumes and mute take effect at once, but the display mode is only noted in the record:
// ShowOptions compares it after the dialog has closed and does the switch itself.
void ApplyOptions(const platform::Dialog& dialog) {
  game::PlayerRecord& record = game::playerRecord;
  record.musicVolume = static_cast<uint8_t>(dialog.GetTrackbarPos(optionsid::MusicVolume) - 1);
  record.soundVolume = static_cast<uint8_t>(dialog.GetTrackbarPos(optionsid::SoundVolume) - 1);
  audio::ApplyVolumes(record.musicVolume, record.soundVolume);
  record.windowed = dialog.IsChecked(optionsid::Fullscreen) ? 0 : 1;
  // SetMuted is called only when the box differs from the present state, so applying without
  // touching it changes nothing.
  if (dialog.IsChecked(optionsid::Mute) != Muted()) SetMuted(dialog.IsChecked(optionsid::Mute));
}

}  // namespace

// Built on the first call and kept for the whole run; a language change after that would not reach
// the captions.
const platform::DialogTemplate& OptionsDialogTemplate() {
  static const platform::DialogTemplate dialogTemplate = MakeOptionsTemplate();
  return dialogTemplate;
}

// Kept apart from the template because FitCaptions asks for the look while the template is still
// being built.
const platform::DialogLook& GameDialogLook() {
  static const platform::DialogLook look = MakeGameLook();
  return look;
}

// The controls' values are read only on Ok. Cancel closes without touching the record, and other
// commands, which return 1 as well, change nothing here.
platform::MessageResult OptionsDialogProc(platform::Dialog& dialog, const platform::Message& message) {
  namespace dialogcommand = platform::dialogcommand;
  if (message.kind == platform::MessageKind::DialogOpened) {
    InitOptions(dialog);
    return 0;  // no focus chosen here: it starts on the first tab stop, Apply
  }
  if (message.kind != platform::MessageKind::DialogCommand) return 0;
  if (message.dialogCommand == dialogcommand::Ok) {
    ApplyOptions(dialog);
    dialog.EndDialog(dialogcommand::Ok);
  } else if (message.dialogCommand == dialogcommand::Cancel) {
    dialog.EndDialog(dialogcommand::Cancel);
  }
  return 1;
}

// A dialog that could not be run gives -1. ShowOptions does not look at the result but at the
// record, which a cancelled dialog leaves as it was, so the game then goes back to its earlier
// mode.
int RunOptionsDialog(platform::DialogOwner owner) {
  return platform::RunDialog(owner, OptionsDialogTemplate(), OptionsDialogProc, GameDialogLook()).ValueOr(-1);
}

}  // namespace app
