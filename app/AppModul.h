#pragma once

#include <string>
#include <vector>

class frmMetronom;

// The program's start-up: one pass from the single-instance test to the running window.
int Main(int argc, char** argv);
void InitTitleAndIni();
// Where the tick sounds are, searched in this order: the user's own folder, where a sound of
// the user's takes the place of the program's of the same name, then the program's.
std::vector<std::string> SoundFolders();
// Where the bar's bell is: the user's own Glocke.wav in the same folder as the user's ticks
// takes the place of the program's, which lies in a folder of its own.
std::vector<std::string> BellFolders();
// The file that keeps the settings while the user wants them kept.
std::string SettingsPath();
// Appends the names of the WAV files in those folders to the sound list.
void FillSoundList(frmMetronom& window);
