#include "scenes/scene_root.h"
#include "shell/shell.h"
