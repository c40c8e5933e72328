#pragma once

#include <string>
#include <vector>

class QComboBox;

// A file name is bytes, and one that is not valid UTF-8 loses them on its way through the text
// a list shows. Each listed sound keeps its name's own bytes beside its text.

// Makes `names` (file-name bytes) the sound list of `box`, in that order.
void SetSoundNames(QComboBox& box, std::vector<std::string> names);
// The bytes of the sound name `box` shows: a listed name's own when the text is that name's,
// otherwise the text as typed.
std::string SoundName(const QComboBox& box);
