// The sound test: the measured levels of "lwinput.txt" beside the sound power
// the curve model computes, written to "lwoutput.txt" in the module's folder.
#pragma once

#include <stdint.h>

// Runs the test on the loaded model for the files in folder (ending in "\").
// 0, or -1 when the input cannot be read or the output not created.
int16_t dgr_soundtest_run(const char* folder);
// The folder of the module that holds this code, with its "\".
void dgr_module_folder(char* out, int32_t size);
