#pragma once

#include <QDialog>

#include "app/dialogs.h"

class QComboBox;
class QSpinBox;

// The pop-up of a picture export: the format and the picture's width and height, each within
// the program's picture limits.
class PictureChoiceDialog : public QDialog {
    Q_OBJECT
public:
    PictureChoiceDialog(const QString& title,
                        const PictureChoice& initial,
                        QWidget* parent = nullptr);

    PictureChoice choice() const;

    QComboBox* formatBox() const { return format_; }
    QSpinBox* widthBox() const { return width_; }
    QSpinBox* heightBox() const { return height_; }

private:
    QComboBox* format_;
    QSpinBox* width_;
    QSpinBox* height_;
};
