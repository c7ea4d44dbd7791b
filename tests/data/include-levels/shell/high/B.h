#pragma once
#include "shell/low/A.h"
