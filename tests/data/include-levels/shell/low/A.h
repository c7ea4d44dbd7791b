#pragma once
#include "shell/high/B.h"
#include <QWidget>
