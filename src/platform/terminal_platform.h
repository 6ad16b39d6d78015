// The real terminal, on ncursesw.
#pragma once

#include <string>

#include "platform/platform.h"
