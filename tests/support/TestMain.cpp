// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The test programs' entry point: each test runs in a platform context of its own, made before
// its fixture and ended after it, so no test sees what another left in the platform's services.
// The desktop's decoders are installed in each.
#include <gtest/gtest.h>

#include <optional>

#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/context/Context.h"

namespace {

class ContextPerTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    context_.emplace();
    context_->InstallCodecs(&codecs_);
  }
  void OnTestEnd(const testing::TestInfo&) override { context_.reset(); }

  platform::SystemCodecs codecs_;
  std::optional<platform::Context> context_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ContextPerTest);
  return RUN_ALL_TESTS();
}
