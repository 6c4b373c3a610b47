#pragma once

#include <string>
#include <vector>

#include <QFrame>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class ViewCanvas;

// The option bar above the design view: the "Showing" box (only with boreholes), the array
// selector and the two buttons in one row, the colour bar of the geometric factors between its
// two labels under it. Widgets that come later (the movie controls) are added at the right end
// of the first row.
class OptionFrame : public QFrame {
    Q_OBJECT
public:
    OptionFrame(const std::vector<std::string>& showlist,
                bool withBoreholes,
                QWidget* parent = nullptr);

    QComboBox* showingBox() const { return boreshow_; }
    QComboBox* arraySelector() const { return newprotocoldata_; }
    ViewCanvas* colourBar() const { return geometricscale_; }
    QPushButton* finalizeButton() const { return finalizebutton_; }
    QPushButton* saveButton() const { return saveprotocol_; }
    QLabel* geometricMinLabel() const { return geometricmin_; }
    QLabel* geometricMaxLabel() const { return geometricmax_; }

    // The entries of the array selector; it then holds the empty entry. No choice is reported.
    void setArrayEntries(const std::vector<std::string>& entries);
    // Sets the shown array without reporting it as the user's choice.
    void showArray(const QString& name);
    // The "Showing" entry without reporting it as a choice.
    void showEntry(const QString& entry);
    void showFactors(const std::string& minimum, const std::string& maximum);
    // After finalising: the array selector with its label and the finalize button go.
    void hideGenerationControls();
    void showGenerationControls();
    // A widget at the right end of the bar.
    void addTrailingWidget(QWidget* widget);

Q_SIGNALS:
    // The user chose an entry of a box (also the entry already shown).
    void showingChosen(const QString& entry);
    void arrayChosen(const QString& name);

private:
    QHBoxLayout* row_;
    QHBoxLayout* factorRow_;
    QLabel* boreextras_;
    QComboBox* boreshow_;
    QLabel* selecttext_;
    QComboBox* newprotocoldata_;
    QLabel* geometricmin_;
    ViewCanvas* geometricscale_;
    QLabel* geometricmax_;
    QPushButton* finalizebutton_;
    QPushButton* saveprotocol_;
};
