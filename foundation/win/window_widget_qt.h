// Inside the window layer only: the two widgets of a window. The outer widget draws the frame
// and caption of child windows (and the icon of a minimised one) and turns presses on them
// into non-client messages; the client widget shows the window's image with the caret over
// it and turns the desktop's input into queued messages. Neither keeps state of its own
// beyond its window handle.
#pragma once

#include "foundation/win/wintypes.h"

#include <QWidget>

class WinOuterWidget : public QWidget {
public:
    WinOuterWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);
    HWND hwnd() const { return hwnd_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void postNonClient(QMouseEvent* event, bool doubleClick);
    HWND hwnd_;
};

class WinClientWidget : public QWidget {
public:
    WinClientWidget(HWND hwnd, QWidget* parent);
    HWND hwnd() const { return hwnd_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    HWND hwnd_;
};
