// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/CallRecord.h"

#include <algorithm>

#include "platform/json/JsonString.h"

namespace platform::sound {

// Keeps a rolling log of audio calls, each argument turned into JSON text as it arrives, and ties
// handles to names through their encoded text. A call looks its handles up in the table of names
// while it is being logged; a name given after the load goes back through the log to the call that
// returned the handle.
std::string Json(const std::string& text) { return json::JsonString(text); }

std::string CallArg::Encoded() const {
  switch (kind_) {
    case Kind::Bool: return Json(unsigned_ != 0);
    case Kind::Signed: return Json(signed_);
    case Kind::Unsigned: return Json(unsigned_);
    case Kind::Text: break;
  }
  return Json(std::string(text_));
}

bool CallRecord::HoldsHandle(std::string_view key) {
  return key == "sample" || key == "music" || key == "channel" || key == "handle";
}

CallListener::~CallListener() = default;

CallRecord::~CallRecord() {
  if (AttachedListener() == this) AttachListener(nullptr);
}

void CallRecord::Called(const char* call, std::initializer_list<CallArg> args) {
  RecordedCall recorded{call, {}};
  bool named = false;
  for (const CallArg& arg : args) {
    std::string value = arg.Encoded();
    // Looked up before the value is moved into the record below.
    const auto name = HoldsHandle(arg.Key()) ? names_.find(value) : names_.end();
    recorded.args.emplace_back(arg.Key(), std::move(value));
    if (!named && name != names_.end()) {
      recorded.args.emplace_back("name", name->second);
      named = true;
    }
  }
  if (calls_.size() == kMostCalls) calls_.pop_front();
  calls_.push_back(std::move(recorded));
  // Mixer::Clear() starts the handles again from 1 on closing, so a name kept here would land on
  // the next thing loaded.
  if (std::string_view(call) == "CloseOutput") names_.clear();
}

void CallRecord::Named(Handle handle, const std::string& name) {
  if (handle == 0) return;
  const std::string key = Json(handle);
  names_[key] = Json(name);
  // Newest first, since handles start again after CloseOutput and an older load may have returned
  // the same number.
  for (auto call = calls_.rbegin(); call != calls_.rend(); ++call) {
    auto& args = call->args;
    const auto returned = std::find(args.begin(), args.end(), std::pair<std::string, std::string>("handle", key));
    if (returned == args.end()) continue;
    const bool hasName = std::any_of(args.begin(), args.end(), [](const auto& a) { return a.first == "name"; });
    if (!hasName) args.insert(returned + 1, {"name", Json(name)});
    return;
  }
}

}  // namespace platform::sound
