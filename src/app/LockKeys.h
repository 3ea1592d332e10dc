#pragma once

// The lock keys the status bar shows, as bits.
enum LockKey : int { LOCK_CAPS = 1, LOCK_NUM = 2, LOCK_SCROLL = 4 };

// Which lock keys are on now, as the desktop's keyboard indicators say; 0 where the
// windowing system does not tell (a display without the keyboard extension, offscreen).
int LockKeyState();
