#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <optional>
#include <string>

#include "common/NumberText.h"
#include "common/ReadoutFormat.h"
#include "platform/DecimalSeparator.h"
#include "tap/Rounding.h"
#include "tap/TapTempo.h"
#include "ui/MouseCodes.h"
#include "ui/PushCheck.h"
#include "ui/frmMetronom.h"

namespace {

std::string EntryText(const QListWidget& list, int row) {
    return list.item(row)->text().toStdString();
}

// "<" when the last recorded tempo is lower than the one before, ">" when higher.
void ShowTrend(const QListWidget& list, QLabel& lower, QLabel& higher, char separator) {
    const int last = list.count() - 1;
    const auto tempo = common::ReadNumber(EntryText(list, last), separator);
    if (!tempo) return;
    const auto before =
        last > 0 ? common::ReadNumber(EntryText(list, last - 1), separator) : std::nullopt;
    const auto markers = tap::Trend(*tempo, before);
    lower.setVisible(markers.lower);
    higher.setVisible(markers.higher);
}

// Sums the recorded tempos in `work`, then leaves their mean there.
void TakeMean(const QListWidget& list, QLineEdit& work, char separator) {
    for (int row = 0; row < list.count(); ++row) {
        if (const auto sum =
                tap::AddToSum(work.text().toStdString(), EntryText(list, row), separator))
            work.setText(QString::fromStdString(*sum));
    }
    if (const auto mean = tap::MeanOfSum(work.text().toStdString(), list.count(), separator))
        work.setText(QString::fromStdString(*mean));
}

}  // namespace

void frmMetronom::Tap_MouseDown(int Button, int /*Shift*/, int /*x*/, int /*y*/) {
    if (Button == mouse::kRightButton) {
        ResetTapSeries();
        return;
    }
    Label1->show();
    Label2->show();
    Label3->show();
    if (!Pendulum.TapArmed) {
        Pendulum.LastTapTick = static_cast<std::int32_t>(sys_.GetTickCount());
        Pendulum.TapArmed = kTrue;
        return;
    }
    const char separator = platform::DecimalSeparator();
    const auto interval =
        tap::Elapsed(sys_.GetTickCount(), static_cast<std::uint32_t>(Pendulum.LastTapTick));
    if (const auto tempo = tap::TempoToRecord(interval))
        List1->addItem(QString::fromStdString(common::NumberText(*tempo, separator)));

    // Until some interval of the series has given a tempo there is nothing to compare or to
    // average: the labels go on showing what the first tap showed, and the read-out and the
    // weight stay where they were.
    const bool recorded = List1->count() > 0;
    if (recorded) {
        ShowTrend(*List1, *Label2, *Label3, separator);
        Label1->setText(List1->item(List1->count() - 1)->text());
    }
    Pendulum.LastTapTick = static_cast<std::int32_t>(sys_.GetTickCount());
    if (recorded) {
        TakeMean(*List1, *Text2, separator);
        if (const auto mean = common::ReadNumber(Text2->text().toStdString(), separator)) {
            const double bpm = tap::Round2(*mean);
            ShowBpm(bpm);
            GetSldrTop(common::Format000(bpm));
            WeightMoved();
        }
    }
    Text2->setText(QStringLiteral("0"));
}

void frmMetronom::Tap_MouseUp(int /*Button*/, int /*Shift*/, int /*x*/, int /*y*/) {
    Tap->SetValue(false);
    dummy->setFocus();
}

void frmMetronom::ResetTapSeries() {
    Pendulum.LastTapTick = 0;
    List1->clear();
    Text2->setText(QStringLiteral("0"));
    Pendulum.TapArmed = kFalse;
    Label1->hide();
    Label2->hide();
    Label3->hide();
}
