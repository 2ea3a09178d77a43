#pragma once

#include <QProxyStyle>

// The Platinum look the application starts with: light grey with soft, rounded bevels, drawn
// by Qt's Fusion style in a platinum palette.
class PlatinumStyle : public QProxyStyle {
    Q_OBJECT
public:
    PlatinumStyle();

    QPalette standardPalette() const override;
    // The application's own palette, used while no palette has been set, becomes the platinum
    // one: the start-up look is then the look that choosing the Platinum theme gives.
    void polish(QPalette &palette) override;
    using QProxyStyle::polish;
};
