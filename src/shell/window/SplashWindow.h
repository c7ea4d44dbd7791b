#pragma once
// The splash window: borderless, always on top, one picture filling it.

#include <QWidget>

class QLabel;

namespace fw::shell {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(const QImage& picture);
    QLabel* image = nullptr; // objectName "Image1"
};

} // namespace fw::shell
