#pragma once

#include <QFrame>
#include <QString>

class QLabel;

// One line of the protocol statistics: a caption and, to its right, a value.
class statisticLabel : public QFrame {
    Q_OBJECT
public:
    statisticLabel(QWidget* parent, const QString& caption, const QString& value = QString());

    QString get() const;
    void set(const QString& value);

    QLabel* captionLabel() const { return caption_; }
    QLabel* valueLabel() const { return value_; }

private:
    QLabel* caption_ = nullptr;
    QLabel* value_ = nullptr;
};
