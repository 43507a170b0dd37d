#pragma once
// The names the module shows to the programs that load it; everything else stays inside.

#define KOLT_EXPORT __attribute__((visibility("default")))
