#pragma once

#include <array>

#include <QString>
#include <QWidget>

#include "app/guidata.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class statisticLabel;

// The statistics part of the overview tab: the five statistics lines, the four timing entries
// and the four channel-count buttons. It shows the model's values and reports the user's edits;
// the main window decides what follows from them.
class StatisticsPanel : public QWidget {
    Q_OBJECT
public:
    // The timing entries from the left.
    enum class Timing { Stacks, AcquisitionTime, DelayTime, IpOffTime };

    explicit StatisticsPanel(QWidget* parent = nullptr);

    // Shows the statistics values, the timing texts and the chosen channel count.
    void showModel(const qv::GUIdata& model);

    statisticLabel* currentinjectionstats() const { return lines_[0]; }
    statisticLabel* datapointstats() const { return lines_[1]; }
    statisticLabel* averagetxrx() const { return lines_[2]; }
    statisticLabel* executiontime() const { return lines_[3]; }
    statisticLabel* ipexecutiontime() const { return lines_[4]; }
    QLineEdit* timingEntry(Timing timing) const;
    // The button of a channel count (0, 4, 8 or 12).
    QPushButton* channelButton(int channeltype) const;

Q_SIGNALS:
    // The user changed the text of a timing entry.
    void timingEdited(StatisticsPanel::Timing timing, const QString& text);
    // A key was released in a timing entry.
    void timingKeyReleased();
    // The user pressed a channel-count button.
    void channelTypeChosen(int channeltype);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<statisticLabel*, 5> lines_{};
    std::array<QLineEdit*, 4> timingEntries_{};
    QButtonGroup* channelButtons_ = nullptr;
};
