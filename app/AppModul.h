#pragma once

class frmMetronom;

// The program's start-up: one pass from the single-instance test to the running window.
int Main(int argc, char** argv);
void InitTitleAndIni();
// Appends the names of the WAV files in the program folder to the sound list.
void FillSoundList(frmMetronom& window);
