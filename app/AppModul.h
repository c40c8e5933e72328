#pragma once

// The program's start-up: one pass from the single-instance test to the running window.
int Main(int argc, char** argv);
void InitTitleAndIni();
