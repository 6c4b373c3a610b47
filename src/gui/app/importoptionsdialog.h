#pragma once

#include <QDialog>

#include "import/measurementimport.h"

class QButtonGroup;
class QDoubleSpinBox;
class QRadioButton;

// The pop-up of "Import Measurements...": the instrument's receiver channels, how a CSV file names
// its electrodes, and for positions the electrode distance and the tolerance.
class ImportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    ImportOptionsDialog(const QString& title,
                        const qv::ImportOptions& initial,
                        QWidget* parent = nullptr);

    qv::ImportOptions options() const;

private:
    qv::ImportOptions initial_;
    QButtonGroup* channels_;
    QButtonGroup* match_;
    QDoubleSpinBox* spacing_;
    QDoubleSpinBox* tolerance_;
};
