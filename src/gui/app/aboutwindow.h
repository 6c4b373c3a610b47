#pragma once

#include <QWidget>

// The About window: a non-modal window of its own, white, with the two logos, the program's name
// and its version, and a "Close" button. It deletes itself when closed; every "About" opens a new
// one.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    // With a parent it stays a window of its own but goes away with the main window.
    explicit AboutWindow(QWidget* parent = nullptr);

    static constexpr const char* version = "1.0";
};
