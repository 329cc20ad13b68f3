// The winds-aloft bulletin file: read whole into memory for the decoder.
//
// Contract: `winds_file_read` opens `path` as a regular file only (a directory, FIFO,
// socket or device such as /dev/zero is refused before anything is read), refuses a
// file larger than WINDS_FILE_MAX, reads it in one buffer of its size and stops when
// `stop` is set (Ctrl-C sets `break_flag`, which the caller clears before). On any
// refusal or failure `text` is left empty and `message` says what happened, naming
// `shown` (the name the pilot typed).
#pragma once

#include <csignal>
#include <cstddef>
#include <string>

#include "platform/break.h"

// A real bulletin is some tens of kilobytes: a file beyond this is no bulletin.
constexpr std::size_t WINDS_FILE_MAX = 1 << 20;

enum : int { WF_OK = 0, WF_REFUSED = 1, WF_STOPPED = 2 };

// WF_OK with the text, WF_REFUSED (cannot open, not a regular file, too large, read
// error) or WF_STOPPED (Ctrl-C), with `message`.
int winds_file_read(const std::string& path, const std::string& shown, std::string& text,
                    std::string& message, const volatile std::sig_atomic_t& stop = break_flag);
