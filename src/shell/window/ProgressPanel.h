#pragma once
// Status panel 1: the page's download progress, drawn as a blue bar from the left edge.

#include <QWidget>

namespace fw::shell {

class ProgressPanel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* parent = nullptr);
    // Nothing when progressMax is 0; a negative progress clears the panel; otherwise the
    // bar is (width x progress / progressMax) pixels wide.
    void ShowProgress(int progress, int progressMax);
    int BarWidth() const { return barWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int barWidth_ = 0;
};

} // namespace fw::shell
