// The one-line text prompt on the message row, used for path names and the comment.
#pragma once

#include "console/keys.h"

namespace tulka {

// Returns Enter (13) or Esc (27); after Enter the typed line stands in textBuffer
// from the old textLength on and textLength has grown by its length.
KeyValue readLine(const char* prompt);

}  // namespace tulka
