#pragma once

#include <QFrame>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class StatisticsPanel;

// The "General overview" tab: the two shortcut buttons, the spread's and the protocol's name and
// description entries, and below them the area that holds the protocol statistics.
class OverviewTab : public QFrame {
    Q_OBJECT
public:
    explicit OverviewTab(QWidget* parent = nullptr);

    QPushButton* workOnProtocolButton() const { return workOnProtocol_; }
    QPushButton* workOnSpreadButton() const { return workOnSpread_; }
    QLineEdit* spreadNameEntry() const { return spreadName_; }
    QLineEdit* spreadDescriptionEntry() const { return spreadDescription_; }
    QLineEdit* protocolNameEntry() const { return protocolName_; }
    QLineEdit* protocolDescriptionEntry() const { return protocolDescription_; }
    // The statistics lines, timing entries and channel-count buttons are placed in here.
    QWidget* statisticsArea() const { return statisticsArea_; }
    StatisticsPanel* statisticsPanel() const { return statisticsPanel_; }

private:
    QLineEdit* addLabelledEntry(QVBoxLayout* layout,
                                const QString& caption,
                                const QString& objectName,
                                int widthInCharacters);

    QPushButton* workOnProtocol_ = nullptr;
    QPushButton* workOnSpread_ = nullptr;
    QLineEdit* spreadName_ = nullptr;
    QLineEdit* spreadDescription_ = nullptr;
    QLineEdit* protocolName_ = nullptr;
    QLineEdit* protocolDescription_ = nullptr;
    QWidget* statisticsArea_ = nullptr;
    StatisticsPanel* statisticsPanel_ = nullptr;
};

// Sets an entry's text only when it differs, so that refreshing while the user types leaves the
// cursor where it is.
void showText(QLineEdit* entry, const QString& text);
