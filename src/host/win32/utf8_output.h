// The console's output code page as the program found it, put back: from
// exit() and from endAsAsked(), which ends the process without exit().
#pragma once

void putOutputCodePageBack();
