#pragma once
// The windowed program: the authoring window, or the viewer of the eBook appended to
// the running executable. Returns the application's exit status.
namespace fw::app {
int RunGui(int argc, char** argv);
}
