// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a byte string becomes a JSON string, for every JSON text the programs write.
#pragma once

#include <string>
#include <string_view>

namespace platform::json {

// Appends `bytes` quoted: '"' and '\' escaped, bytes below 0x20 and from 0x7F up as \u00xx. The
// game's strings are bytes, not UTF-8, so passing high bytes through could make the text invalid;
// as \u00xx each byte is one code point and the original bytes can be told back from the text.
void AppendJsonString(std::string_view bytes, std::string& out);

std::string JsonString(std::string_view bytes);

}  // namespace platform::json
