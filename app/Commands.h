#pragma once

#include <string>

class QWidget;

// General helpers of the start-up: paths, folders, the window's place.

// Appends "/" unless the text already ends in it; the caller's text is changed too.
std::string AddBackslash(std::string& text);
// Everything before the last "." when at least one character follows it; else unchanged.
std::string StripExtension(const std::string& name);
// The canonical form of an existing path; otherwise the path re-cased: upper case at the start
// and after " ", "-", "(", "_" or "/", lower case elsewhere.
std::string LongPathName(std::string path);
std::string GetWinDir();
std::string GetSysDir();
std::string GetTempDir();
void InitEnvironment();

struct FormPlace {
    int top;
    int left;
};
// Where to put a window of outer size w x h on a screen of W x H, all in twips: its centre at
// 45 % of the screen height and the middle of its width, never above or left of the screen.
FormPlace CenterFormPlace(double W, double H, double w, double h);
// Places `window` by CenterFormPlace on its screen.
void CenterForm(QWidget& window);
