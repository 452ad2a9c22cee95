#include "runtime/core/a.h"
#include "app/main.h"
