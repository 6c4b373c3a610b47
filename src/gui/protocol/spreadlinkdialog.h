#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "app/guidata.h"

class Dialogs;
class QListWidget;
class QPushButton;

// "Link Spread Files to Protocol": the Spread files the protocol names, one per line, with buttons
// to link another file and to drop selected links. Changes take effect at once.
class SpreadLinkDialog : public QDialog {
    Q_OBJECT
public:
    SpreadLinkDialog(qv::GUIdata& model,
                     Dialogs& dialogs,
                     std::function<std::vector<int>()> viewElectrodeIds,
                     QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    void addspreadtoprotocol();
    void removeSelected();
    // Refills the list from the model's links.
    void writespreadlist();

private:
    qv::GUIdata& model_;
    Dialogs& dialogs_;
    std::function<std::vector<int>()> viewElectrodeIds_;
    QListWidget* list_ = nullptr;
};
