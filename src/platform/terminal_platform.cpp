// Placeholder until the terminal lands.
#include "platform/terminal_platform.h"
