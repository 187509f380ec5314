// A scroll bar that can be seen in any palette.
#pragma once

#include <QScrollBar>

// A scroll bar whose handle keeps a boundary 3:1 from its groove: where the
// style's handle fades (Fusion draws handle and groove alike from the
// button's colour), it is outlined in the boundary's colour.
class OutlinedScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};
