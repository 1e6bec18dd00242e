// The game kit: everything the game asks of the machine, as 26 plain functions.
//
// Results are ints; -1 reports failure. Handles are small ints counted from 0 in the order of
// creation. Only InitializeKit's result needs checking: every other operation is safe to call
// with a bad handle or after a failed load, and then simply does nothing.
//
// Messages (window close, focus changes, the music's loop) are processed only inside the kit's
// own calls: PumpMessages, the two waits, InitializeKit, ShutdownKit, and the operations that
// wait while the window is inactive (drawing, clearing, loading images, selecting the draw
// screen, presenting, reading keys; ClearDrawTarget alone never waits). A window closed by the
// player ends the process with exit code -1 at the next message processing.
#pragma once

// ---- Window ------------------------------------------------------------------------------
int SetScreenMode(int width, int height, int bits);  // record the mode InitializeKit sets; 0
int SetWindowCaption(const char* text);              // caption of the (future) window; 0
int InitializeKit();  // log, window, input, sound, back buffer, random seed; 0 or -1
int ShutdownKit();    // stop music and sound, close the window and input; 0
int PumpMessages();   // process pending messages; waits while inactive; -1 after ShutdownKit

// ---- Drawing: the back buffer ------------------------------------------------------------
int SetDrawScreen(int screen);      // -2: draw into the back buffer, clip to the whole screen
int ClearDrawScreen();              // fill the back buffer with black (waits while inactive)
int ClearDrawTarget();              // fill the back buffer with black, never waits
int GetColor(int r, int g, int b);  // colour value in the screen's 16-bit format (RGB565)
int PresentScreen();                // show the back buffer, paced to the display's refresh

// ---- Drawing: images ---------------------------------------------------------------------
int SetTransColor(int r, int g, int b);  // transparent colour of images created from now on
int LoadGraph(const char* path);         // BMP, JPEG or PNG by content; handle or -1
int LoadDivGraph(const char* path, int cellCount, int cellColumns, int cellRows, int cellWidth,
                 int cellHeight, int* cellHandles);  // cut into cells, one handle each; 0 or -1
int DrawGraph(int x, int y, int handle, int useTransparency);  // top-left at (x, y), clipped
int DrawExtendGraph(int x1, int y1, int x2, int y2, int handle,
                    int useTransparency);  // stretched into [x1, x2) x [y1, y2), clipped
int DeleteAllGraph();                      // free every image handle; 0

// ---- Drawing: text -----------------------------------------------------------------------
int DrawString(int x, int y, const char* text, int colour,
               int outlineColour);  // 16 px fixed-pitch bold, top-left at (x, y); no outline

// ---- Input: keyboard, pads, mouse --------------------------------------------------------
int IsKeyDown(int code);  // 1 while the key with this DirectInput scan code is held, else 0
int WaitForKeyPress();    // wait for all released, a press, all released; lowest code, or 1

// ---- Timing ------------------------------------------------------------------------------
int WaitMilliseconds(int ms);  // wait ms milliseconds, processing messages; 0

// ---- Random ------------------------------------------------------------------------------
int RandomUpTo(int n);  // MT19937 output y scaled to 0..n: high 32 bits of y * (n + 1)

// ---- Sound effects and music -------------------------------------------------------------
int LoadSoundFile(const char* path);            // RIFF WAVE into a handle 0..511, or -1
int PlaySoundHandle(int handle, int type);      // 1: once, 3: loop; restarts a playing sound
int PlayWaveFile(const char* path, int type);   // replace the previous such sound and play it
int PlayMusicFile(const char* path, int type);  // Standard MIDI File; 3 loops it; 0 or -1
int DeleteAllSounds();                          // stop and free every sound; 0, or -1 silent
