// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's state for one run of the program, in one object: the backend in use and what
// the services keep between calls (the report channel, the window message handlers, the decoded
// images, the sound library). main owns one for the whole run and each test has its own, so a
// test starts as a fresh run would and nothing a service keeps outlives its owner.
#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

class Backend;
class Codecs;

class Context {
 public:
  // In force from now until destroyed; a context made while another is in force stands in for
  // it meanwhile, so contexts end in the reverse order they began.
  explicit Context(Backend* backend = nullptr);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The context in force, or null before main's begins.
  static Context* Find();
  // The context in force; ends the program, saying why, when there is none.
  static Context& Current();

  Backend* InstalledBackend() const { return backend_; }
  void InstallBackend(Backend* backend) { backend_ = backend; }
  // The decoders in use (see platform/codecs/Codecs.h); a new context starts with its outer one's.
  Codecs* InstalledCodecs() const { return codecs_; }
  void InstallCodecs(Codecs* codecs) { codecs_ = codecs; }

  // The part a service keeps in this context, made on first use. Parts end with the context,
  // in the reverse order they were made. Two threads may ask at once (two saves, say); a part
  // made on first use may itself ask for another.
  template <class Part>
  Part& Get() {
    const std::lock_guard<std::recursive_mutex> hold(partsMutex_);
    for (const Slot& slot : parts_) {
      if (slot.key == &kKey<Part>) return *static_cast<Part*>(slot.part.get());
    }
    PartPtr part(new Part(), [](void* p) { delete static_cast<Part*>(p); });
    Part& made = *static_cast<Part*>(part.get());
    parts_.push_back({&kKey<Part>, std::move(part)});
    return made;
  }

 private:
  template <class Part>
  static inline const char kKey = 0;  // its address tells the parts apart

  using PartPtr = std::unique_ptr<void, void (*)(void*)>;
  struct Slot {
    const char* key;
    PartPtr part;
  };

  Backend* backend_;
  Codecs* codecs_;
  std::recursive_mutex partsMutex_;
  std::vector<Slot> parts_;
  Context* outer_;
};

}  // namespace platform
