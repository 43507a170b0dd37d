// NanoVG itself, as packaged, compiled as C++ into this library.
#include "nanovg.c"
