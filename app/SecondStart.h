#pragma once

#include "app/Options.h"

class frmMetronom;

// Applies the choices of a command line to the window, as if made there.
void ApplyOptions(frmMetronom& window, const StartOptions& options);

// Lets second starts reach the window: they bring it forward or apply their options.
void ServeSecondStarts(frmMetronom& window);

// A start while another copy of this user runs: hands its options to that copy (none: brings
// its window forward) and gives the exit status, within 2 seconds whatever that copy does; or
// nothing when that copy ended meanwhile and this start now holds the lock, to start as the
// first.
std::optional<int> HandOverToRunningCopy(const ArgumentsRead& arguments);
