/*
 * Carries the window's settings to and from the file at SettingsPath, which exists only while they
 * are remembered, so finding it at loading turns remembering on. CurrentSettings() gathers them
 * from the controls and the pendulum; KeepSettings() compares that with written_, what the file is
 * taken to hold, and replaces the file only on a difference. Failures go to stderr and the program
 * carries on.
 */
#include <QCheckBox>
#include <QComboBox>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "common/WholePixel.h"
#include "platform/ReadSmallFile.h"
#include "platform/ReplaceFile.h"
#include "ui/PictureBox.h"
#include "ui/SoundName.h"
#include "ui/frmMetronom.h"

namespace {

void Complain(const std::string& path, const std::string& what) {
    std::cerr << "ruravove: " << path << ": " << what << '\n';
}

}  // namespace

practice::Settings frmMetronom::CurrentSettings() const {
    practice::Settings settings;
    pendulum::PendulumState rest = Pendulum;  // while swinging, the tempo set is the rest's
    pendulum::RestPose(rest, Weight());
    settings.SliderTop = static_cast<int>(std::lround(rest.SliderTop));
    settings.sound = SoundName(*Combo1);
    settings.choices = choices_;
    settings.topmost = Check2->isChecked();
    return settings;
}

void frmMetronom::LoadSettings() {
    // symlink_status() does not follow links, so a link whose target is gone still counts as a
    // file here.
    std::error_code error;
    if (SettingsPath.empty() ||
        !std::filesystem::exists(std::filesystem::symlink_status(SettingsPath, error)))
        return;
    // The file stays as it is until a setting changes, whatever it holds.
    remember_ = true;
    // For a file that cannot be read or parsed, the settings now in force stand in as written, so
    // KeepSettings() leaves it alone until one differs.
    written_ = CurrentSettings();
    const std::optional<std::string> text =
        platform::ReadSmallFile(SettingsPath, practice::kMostSettingsBytes);
    const practice::SettingsRead read =
        text ? practice::ReadSettings(*text) : practice::SettingsRead{{}, "cannot be read"};
    if (!read.settings) {
        Complain(SettingsPath, read.error + "; the defaults apply");
        return;
    }
    const practice::Settings& settings = *read.settings;
    written_ = settings;
    Pendulum.SliderTop = settings.SliderTop;
    PicSlider->move(PicSlider->x(), common::WholePixel(Pendulum.SliderTop));
    ApplySliderTop();
    ShowBpm(pendulum::ShownBpm(Pendulum));
    ShowAtRest();
    Combo1->setEditText(QString::fromStdString(settings.sound));
    choices_ = settings.choices;
    Check2->setChecked(settings.topmost);
    Check2_Click();
}

void frmMetronom::SetRememberSettings(bool on) {
    remember_ = on && !SettingsPath.empty();
    // An empty written_ equals no settings, so KeepSettings() below writes the file even if
    // nothing has changed.
    written_.reset();
    if (remember_) {
        KeepSettings();
        return;
    }
    std::error_code error;
    // remove() also returns false when there was no file, but then leaves the error clear: nothing
    // to complain of.
    if (!SettingsPath.empty() && !std::filesystem::remove(SettingsPath, error) && error)
        Complain(SettingsPath, "cannot be removed: " + error.message());
}

void frmMetronom::KeepSettings() {
    if (!remember_) return;
    const practice::Settings now = CurrentSettings();
    if (written_ == now) return;
    // After a failure written_ keeps its old value, so the next call tries again.
    if (const std::string why = platform::ReplaceFile(SettingsPath, practice::SettingsText(now));
        why.empty())
        written_ = now;
    else
        Complain(SettingsPath, "cannot be written (" + why + ")");
}
