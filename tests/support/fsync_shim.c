// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
/* Preloaded into the game by the end-to-end tests to stage the moment of a save: an fsync of a
 * file whose path holds VELMORA_FSYNC_MATCH (default "player.dat") waits first, for
 * VELMORA_FSYNC_DELAY seconds, or for ever when that is "hold". Other files sync at once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

int fsync(int fd) {
  static int (*real_fsync)(int);
  if (!real_fsync) real_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  const char* delay = getenv("VELMORA_FSYNC_DELAY");
  const char* match = getenv("VELMORA_FSYNC_MATCH");
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, path, sizeof path - 1);
  if (delay && length > 0) {
    path[length] = '\0';
    if (strstr(path, match ? match : "player.dat")) {
      if (strcmp(delay, "hold") == 0) {
        for (;;) pause();
      }
      const double seconds = atof(delay);
      struct timespec wait = {(time_t)seconds, (long)((seconds - (double)(time_t)seconds) * 1e9)};
      nanosleep(&wait, NULL);
    }
  }
  return real_fsync(fd);
}
