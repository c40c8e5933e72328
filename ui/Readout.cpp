#include <cmath>

#include "common/NumberText.h"
#include "common/ReadoutFormat.h"
#include "ui/PictureBox.h"
#include "ui/frmMetronom.h"

void frmMetronom::PrintBpm(double value) {
    // The beat loop prints every pass; clearing and printing the same text again would only
    // cost time. The text depends on the rounded value alone.
    if (std::round(value) == bpmShown_) return;
    bpmShown_ = std::round(value);
    picBPM->Cls();
    picBPM->Print(QString::fromStdString(common::Format000(value)));
}

void frmMetronom::ShowBpm(double value) {
    PrintBpm(value);
    picBPM->Refresh();
}

void frmMetronom::ShowSliderTop() {
    Picture3->Cls();
    Picture3->Print(QString::fromStdString(common::NumberWithSign(Pendulum.SliderTop)) +
                    QStringLiteral(" SliderTop"));
    Picture3->Refresh();
}
