#include "platform/headless/headless_app_runtime.h"
