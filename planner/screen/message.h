// Messages: text written into the top window in one of a few modes, the red error box
// that Ctrl-Z (or Enter, Esc, Space) closes, and the red yes/no question. Both boxes cover
// the three bottom rows of the screen and put back what lay below when they close.
// Include "planner/screen/input.h", which declares these together with the keyboard.
#pragma once

#include <cstdint>

// Modes of show_msg.
enum {
    MSG_WRITE = 0,       // write the text
    MSG_CLEAR_ALL = 1,   // clear to the end of the line, write, clear to the end of the window
    MSG_CLEAR_LINE = 2,  // clear to the end of the line, then write
    MSG_BEEP = 7,        // beep twice; the text is not written
    MSG_NEWLINE = 8,     // a newline; the text is not written
};

// Writes `text` into the top window by `mode` (3-6 and unknown modes do nothing). When
// both y and x are nonzero the cursor first moves to window co-ordinates (x, y).
void show_msg(int y, int x, int mode, const char *text);

// Shows `text` in a white-on-red box over the three bottom rows with
// " <Ctl-Z to continue>", beeps, and swallows every key until Ctrl-Z, Enter, Esc or
// Space, which closes it.
void error_box(const char *text);

// Asks `question` in a red box over the bottom rows and reads a one-character answer.
// Returns 1 when the answer is "Y" or "y"; "n", Enter alone, Esc and any other key give 0.
int ask_yes_no(const char *question);

// The same question with a way back: 1 for "Y", 0 for any other answer, -1 when it was
// left with Esc (the caller then cancels what it was about to do).
int ask_yes_no_esc(const char *question);

// A message a command leaves for the key loop, which shows it in an error box once it
// has recomputed and redrawn the route, so that the pilot reads it over the route the
// command made. Messages are shown in the order they were left.
void error_box_later(const char *text);
// Shows the messages left, each in its error box, and forgets them.
void show_later_boxes();
// Forgets the messages left without showing them (tests).
void later_boxes_reset();
