#include <QCheckBox>
#include <QComboBox>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "common/WholePixel.h"
#include "ui/PictureBox.h"
#include "ui/SoundName.h"
#include "ui/frmMetronom.h"

namespace {

void Complain(const std::string& path, const std::string& what) {
    std::cerr << "ruravove: " << path << ": " << what << '\n';
}

// The file's text, or nothing when it cannot be read; more than a settings file can hold
// reads as too long.
std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text;
    text.resize(practice::kMostSettingsBytes + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) return std::nullopt;
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

// Writes beside the file and renames it into place, so the file is always whole.
bool WriteAll(const std::string& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string fresh = path + ".new";
    {
        std::ofstream file(fresh, std::ios::binary | std::ios::trunc);
        file << text;
        file.flush();
        if (!file) {
            std::filesystem::remove(fresh, error);
            return false;
        }
    }
    std::filesystem::rename(fresh, path, error);
    if (!error) return true;
    std::filesystem::remove(fresh, error);
    return false;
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
    std::error_code error;
    if (SettingsPath.empty() ||
        !std::filesystem::exists(std::filesystem::symlink_status(SettingsPath, error)))
        return;
    // The file stays as it is until a setting changes, whatever it holds.
    remember_ = true;
    written_ = CurrentSettings();
    const std::optional<std::string> text = ReadAll(SettingsPath);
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
    written_.reset();
    if (remember_) {
        KeepSettings();
        return;
    }
    std::error_code error;
    if (!SettingsPath.empty() && !std::filesystem::remove(SettingsPath, error) && error)
        Complain(SettingsPath, "cannot be removed: " + error.message());
}

void frmMetronom::KeepSettings() {
    if (!remember_) return;
    const practice::Settings now = CurrentSettings();
    if (written_ == now) return;
    if (WriteAll(SettingsPath, practice::SettingsText(now)))
        written_ = now;
    else
        Complain(SettingsPath, "cannot be written");
}
