/*
 * Shows the protocol's Spread file links by file name and changes them in the model at once. The
 * constructor first drops duplicate links and then fills the list. Adding loops on the open-file
 * dialog until a file links or the user cancels. Each add or removal refills the whole list from
 * the model's spreadfilenames, so row numbers follow the model's link order.
 */
#include "protocol/spreadlinkdialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/modeltext.h"
#include "app/filebytes.h"
#include "common/settingsfile.h"
#include "common/xmltree.h"
#include "spread/spreadfile.h"

SpreadLinkDialog::SpreadLinkDialog(qv::GUIdata& model,
                                   Dialogs& dialogs,
                                   std::function<std::vector<int>()> viewElectrodeIds,
                                   QWidget* parent)
    : QDialog(parent), model_(model), dialogs_(dialogs), viewElectrodeIds_(std::move(viewElectrodeIds))
{
    setWindowTitle(QStringLiteral("Link Spread Files to Protocol"));
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("spreadLinks"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list_);
    auto* add = new QPushButton(QStringLiteral("Add New Spread File"));
    add->setObjectName(QStringLiteral("addSpreadLink"));
    auto* remove = new QPushButton(QStringLiteral("Remove Selected Spread Link"));
    remove->setObjectName(QStringLiteral("removeSpreadLink"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("closeSpreadLinks"));
    layout->addWidget(add);
    layout->addWidget(remove);
    layout->addWidget(close);
    connect(add, &QPushButton::clicked, this, &SpreadLinkDialog::addspreadtoprotocol);
    connect(remove, &QPushButton::clicked, this, &SpreadLinkDialog::removeSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // Duplicates are dropped before the first fill, so the list never shows them.
    model_.removeDuplicateSpreadLinks();
    writespreadlist();
}

void SpreadLinkDialog::writespreadlist()
{
    list_->clear();
    // Only the file name is shown; the row number is what removeSelected hands back to the model.
    for (const std::string& name : model_.spreadfilenames)
        list_->addItem(QString::fromStdString(qv::fileNameOfPath(name)));
}

void SpreadLinkDialog::addspreadtoprotocol()
{
    for (;;) {
        const std::optional<QString> path =
            dialogs_.openFile(QStringLiteral("Link new Spread file"),
                              fromModel(model_.workingdir), xmlFileFilters());
        // Cancelling ends the loop; the list is still refilled below.
        if (!path)
            return;
        // The working directory follows the chosen file even when the file is then refused, so the
        // next dialog opens there.
        model_.workingdir = qv::directoryOfPath(path->toStdString());
        // A file that is no Spread file, or lacks an electrode of the protocol, is passed over and
        // the dialog opens again.
        std::string bytes;
        QString error;
        qv::XmlDocument document;
        std::vector<int> ids;
        if (!readFileBytes(*path, bytes, error) || !qv::parseXml(bytes, document)
            || !qv::spreadDocumentIds(document, ids))
            continue;
        // The file's electrode ids and the view's current ids both go to the model; a false answer
        // opens the dialog again.
        if (model_.linkSpreadFile(path->toStdString(), ids, viewElectrodeIds_()))
            break;
    }
    writespreadlist();
}

void SpreadLinkDialog::removeSelected()
{
    // Rows are collected in the order selectedItems gives them and are not sorted here.
    std::vector<std::size_t> positions;
    for (const QListWidgetItem* item : list_->selectedItems())
        positions.push_back(static_cast<std::size_t>(list_->row(item)));
    model_.removeSpreadLinks(positions);
    writespreadlist();
}
