#include "shell/window/ProgressPanel.h"

#include <QPainter>

namespace fw::shell {

ProgressPanel::ProgressPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusPanel1"));
    setFixedWidth(80);
}

void ProgressPanel::ShowProgress(int progress, int progressMax) {
    if (progressMax == 0) return;
    if (progress < 0)
        barWidth_ = 0;
    else
        barWidth_ = int(qint64(width()) * progress / progressMax);
    update();
}

void ProgressPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    if (barWidth_ > 0) painter.fillRect(QRect(0, 0, barWidth_, height()), Qt::blue);
}

} // namespace fw::shell
