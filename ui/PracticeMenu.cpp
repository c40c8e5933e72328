#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

#include "platform/LinkSession.h"
#include "ui/frmMetronom.h"

namespace {

using practice::Accent;
using practice::Choices;
using practice::Ramp;
using practice::SilentBars;

// The trainer's and the silent bars' presets; the command line takes any others.
const Ramp kRampPresets[] = {{2, 4, practice::kFastestBpm},
                             {4, 2, practice::kFastestBpm},
                             {5, 8, practice::kFastestBpm},
                             {1, 1, practice::kFastestBpm}};
const SilentBars kSilentPresets[] = {{2, 2}, {3, 1}, {4, 4}, {1, 1}};

// Bars, or beats while bars are off: what a trainer's step and silent bars count.
QString Bars(int count, bool bars) {
    if (bars)
        return count == 1 ? QStringLiteral("jeden Takt")
                          : QStringLiteral("alle %1 Takte").arg(count);
    return count == 1 ? QStringLiteral("jeden Schlag")
                      : QStringLiteral("alle %1 Schläge").arg(count);
}

QString RampText(const Ramp& ramp, bool bars) {
    QString text = QStringLiteral("+%1 BPM %2").arg(ramp.stepBpm).arg(Bars(ramp.every, bars));
    if (ramp.topBpm != practice::kFastestBpm) text += QStringLiteral(" bis %1").arg(ramp.topBpm);
    return text;
}

// "1 Takt", "2 Takte"; "1 Schlag", "2 Schläge".
QString Count(int count, bool bars) {
    if (bars) return count == 1 ? QStringLiteral("1 Takt") : QStringLiteral("%1 Takte").arg(count);
    return count == 1 ? QStringLiteral("1 Schlag") : QStringLiteral("%1 Schläge").arg(count);
}

QString SilentText(const SilentBars& silent, bool bars) {
    return QStringLiteral("%1 spielen, %2 stumm").arg(Count(silent.play, bars)).arg(silent.rest);
}

// A group of choices, one ticked, in `menu`: each entry applies its change to the choices.
class ChoiceGroup {
  public:
    ChoiceGroup(QMenu* menu, const Choices& now, std::function<void(const Choices&)> choose)
        : menu_(menu), group_(new QActionGroup(menu)), now_(now), choose_(std::move(choose)) {}

    void Add(const QString& text, const std::function<void(Choices&)>& change) {
        Choices changed = now_;
        change(changed);
        QAction* action = menu_->addAction(text);
        action->setCheckable(true);
        action->setChecked(changed == now_);
        group_->addAction(action);
        QObject::connect(action, &QAction::triggered, menu_,
                         [choose = choose_, changed] { choose(changed); });
    }

  private:
    QMenu* menu_;
    QActionGroup* group_;
    Choices now_;
    std::function<void(const Choices&)> choose_;
};

// "Aus", the presets, and the choice made elsewhere (on the command line) when it is none of
// them, ticked.
template <typename Value, std::size_t count, typename Text>
void AddOffAndPresets(ChoiceGroup& group, std::optional<Value> Choices::*member, const Choices& now,
                      const Value (&presets)[count], Text text) {
    group.Add(QStringLiteral("Aus"), [member](Choices& c) { (c.*member).reset(); });
    for (const Value& preset : presets)
        group.Add(text(preset), [member, preset](Choices& c) { c.*member = preset; });
    const std::optional<Value>& chosen = now.*member;
    if (chosen && std::find(std::begin(presets), std::end(presets), *chosen) == std::end(presets))
        group.Add(text(*chosen), [](Choices&) {});
}

}  // namespace

void frmMetronom::ShowPracticeMenu(QPoint globalPos) {
    // Built anew each time from the choices as they are; it deletes itself once closed. It pops
    // up without a loop of its own, so a swinging pendulum's loop goes on pumping its events.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const Choices& now = choices_;
    const bool bars = now.beatsPerBar > 0;
    const auto choose = [this](const Choices& choices) { ChoosePractice(choices); };

    ChoiceGroup beats(menu->addMenu(QStringLiteral("Takt")), now, choose);
    for (int count : practice::kBeatsPerBar)
        beats.Add(count == 0 ? QStringLiteral("Aus") : Count(count, false),
                  [count](Choices& c) { c.beatsPerBar = count; });

    QMenu* accentMenu = menu->addMenu(QStringLiteral("Betonung"));
    accentMenu->setEnabled(bars);
    ChoiceGroup accent(accentMenu, now, choose);
    accent.Add(QStringLiteral("Glocke"), [](Choices& c) { c.accent = Accent::Bell; });
    accent.Add(QStringLiteral("Lauter"), [](Choices& c) { c.accent = Accent::Louder; });
    accent.Add(QStringLiteral("Keine"), [](Choices& c) { c.accent = Accent::None; });

    ChoiceGroup volume(menu->addMenu(QStringLiteral("Lautstärke")), now, choose);
    for (int percent : practice::kVolumePercents)
        volume.Add(QStringLiteral("%1 %").arg(percent),
                   [percent](Choices& c) { c.volumePercent = percent; });

    QMenu* practise = menu->addMenu(QStringLiteral("Üben"));
    ChoiceGroup ramp(practise->addMenu(QStringLiteral("Tempo steigern")), now, choose);
    AddOffAndPresets(ramp, &Choices::ramp, now, kRampPresets,
                     [bars](const Ramp& r) { return RampText(r, bars); });
    ChoiceGroup silent(practise->addMenu(QStringLiteral("Stumme Takte")), now, choose);
    AddOffAndPresets(silent, &Choices::silent, now, kSilentPresets,
                     [bars](const SilentBars& s) { return SilentText(s, bars); });

    menu->addSeparator();
    if (platform::LinkBuiltIn()) {
        // Joined, the entry names the peers, and follows them while the menu is open.
        QAction* link = menu->addAction(LinkStatus());
        link->setCheckable(true);
        link->setChecked(LinkJoined());
        connect(this, &frmMetronom::LinkStatusChanged, link, &QAction::setText);
        connect(link, &QAction::toggled, this, &frmMetronom::JoinLink);
        QAction* share = menu->addAction(QStringLiteral("START/STOP mit Link teilen"));
        share->setCheckable(true);
        share->setChecked(SharesStartStop());
        connect(share, &QAction::toggled, this, &frmMetronom::ShareStartStop);
        menu->addSeparator();
    }
    QAction* remember = menu->addAction(QStringLiteral("Einstellungen merken"));
    remember->setCheckable(true);
    remember->setChecked(remember_);
    remember->setEnabled(!SettingsPath.empty());
    connect(remember, &QAction::toggled, this, &frmMetronom::SetRememberSettings);

    menu->popup(globalPos);
}
