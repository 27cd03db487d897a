// The one-line text prompt on screen row 12, used for path names and the comment.
#pragma once

#include <cstdint>

#include "ui/keys.h"

namespace tulka {

inline constexpr int kPromptRow = 12;
inline constexpr int kMaxLineLength = 80;

// Returns Enter (13) or Esc (27); after Enter the typed line stands in textBuffer
// from the old textLength on and textLength has grown by its length.
KeyValue readLine(const char* prompt);

}  // namespace tulka
