#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

// Shows over a widget a tool tip that depends on the point under the pointer, and keeps it
// following the pointer while it is shown. Where the text is empty there is no tip.
class PointerTip : public QObject {
public:
    using TextAt = std::function<QString(QPoint)>;

    // Watches area; textAt takes a point in area's coordinates and must live as long as parent.
    PointerTip(QWidget *area, TextAt textAt, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAt(QPoint point, QPoint globalPoint);

    QWidget *area;
    TextAt textAt;
};
