#pragma once

#include "runtime/core/b.h"
#include "shell/shell.h"
