#pragma once

#include <functional>

#include <QWidget>

class QLineEdit;
class QPushButton;

// The small window of "Swap with other entry": asks for the index of the entry to exchange with
// the line the menu was opened on. "Ok" with a whole number hands both indices on and closes the
// window; any other text leaves it open.
class SwapWindow : public QWidget {
    Q_OBJECT
public:
    using SwapRequest = std::function<void(long long index, long long other)>;

    SwapWindow(long long index, SwapRequest request, QWidget* parent = nullptr);

    QLineEdit* indexEntry() const { return entry_; }
    QPushButton* okButton() const { return ok_; }

private:
    void accept();

    long long index_;
    SwapRequest request_;
    QLineEdit* entry_ = nullptr;
    QPushButton* ok_ = nullptr;
};
