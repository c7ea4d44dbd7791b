#pragma once
// The serve module's side of `folioweaver serve` (its help and registration:
// src/app/commands/Serve.cpp): the arguments after the command's name.

#include <string>
#include <vector>

namespace fw::app {
int RunServe(const std::vector<std::string>& args);
}
