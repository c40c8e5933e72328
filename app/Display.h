#pragma once

#include <QApplication>
#include <memory>
#include <string>

// The application object, or nothing when no window can be opened: then one line on standard
// error says why (no display named in the environment or on the command line, or Qt's own
// reason), instead of Qt's messages and an abort. When Qt fails, the program ends here with
// status 1. Qt's messages while it opens the display are held back and passed on once it has.
// `platform` and `display` are the values of Qt's -platform and -display options, or empty.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv, const std::string& platform,
                                              const std::string& display);
