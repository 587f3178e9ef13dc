// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's script (web/library.js) gives the web backend. Window ids name canvases.
#pragma once

#include <cstdint>

extern "C" {

double velmora_web_now_ms();
double velmora_web_epoch_ms();
// year, month 1-12, day, hour, minute, second; `utc` picks UTC over local time.
void velmora_web_clock(int utc, int32_t out[6]);

void velmora_web_create_canvas(uint32_t window, uint32_t width, uint32_t height, uint32_t owner);
void velmora_web_destroy_canvas(uint32_t window);
// `rgba` holds width * height pixels, 4 bytes each, new inside the `count` rectangles of
// `rects` (x, y, width, height each).
void velmora_web_present(uint32_t window, const uint8_t* rgba, uint32_t width, uint32_t height, const int32_t* rects,
                         uint32_t count);
int velmora_web_fullscreen(int on);

// Hand control back to the browser until its next frame (or, stepped, until the test lets the
// next frame pass), or until an event comes or `timeoutMs` has passed.
void velmora_web_wait_frame(int stepped);
void velmora_web_wait_event(int timeoutMs);

// The pads: how many are connected; the held buttons as bits of platform::PadButton, the left
// stick pushed furthest.
uint32_t velmora_web_read_pads(uint32_t* buttons, float* leftX);

// Sound starts at the page's first click or key; until then the backend is asked for nothing.
void velmora_web_open_audio(uint32_t framesPerCall);
void velmora_web_close_audio();

void velmora_web_message_box(const char* caption, const char* text);
void velmora_web_open_url(const char* url);
void velmora_web_note_frame_cost(double milliseconds);
// Writes what the kept folder holds to the browser's storage (IndexedDB), in the background.
void velmora_web_keep_files();
// The game has ended with `code`: the page offers to play again.
void velmora_web_ended(int code);
// Never returns: the game's code waits for good, and the page lives on.
void velmora_web_halt();

}
