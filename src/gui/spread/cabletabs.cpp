/*
 * Matches the notebook's pages after firstIndex to the spread's borecabletabs list, with tabs
 * keyed by cable pointer. sync runs syncOnce and repeats it while nested calls asked for another
 * pass. syncOnce drops tabs whose cable left the list or changed kind, then inserts, moves,
 * refreshes and retitles tabs in list order, and finally removes surplus pages. A dropped tab is
 * detached before its deferred deletion.
 */
#include "spread/cabletabs.h"

#include <algorithm>

#include <QTabBar>
#include <QTabWidget>

#include "app/guidata.h"
#include "spread/cabletab.h"
#include "spread/spread.h"

CableTabs::CableTabs(QTabWidget* notebook, int firstIndex, qv::GUIdata& app, QObject* parent)
    : QObject(parent), notebook_(notebook), firstIndex_(firstIndex), app_(app), spread_(app.spread)
{
}

CableTab* CableTabs::tabOf(const qv::cableclass* cable) const
{
    const auto found = tabs_.find(cable);
    // Null for a cable that has no tab.
    return found == tabs_.end() ? nullptr : found->second;
}

void CableTabs::detachAll()
{
    for (auto& [cable, tab] : tabs_)
        tab->detach();
}

void CableTabs::dropAll()
{
    for (auto& [cable, tab] : tabs_)
        drop(tab);
    // drop leaves the map alone, so the map is cleared once after the loop.
    tabs_.clear();
}

void CableTabs::drop(CableTab* tab)
{
    tab->detach();
    const int index = notebook_->indexOf(tab);
    if (index >= 0)
        notebook_->removeTab(index);
    // Detached first, so the tab's handlers no longer use the cable before the deferred deletion.
    tab->deleteLater();
}

void CableTabs::sync()
{
    // A nested call only sets the flag; the outer loop then runs one more full pass. A removeTab
    // that sets off sync during the first pass causes a second syncOnce.
    if (syncing_) {
        syncAgain_ = true;
        return;
    }
    syncing_ = true;
    do {
        syncAgain_ = false;
        syncOnce();
    } while (syncAgain_);
    syncing_ = false;
}

void CableTabs::syncOnce()
{
    const std::vector<qv::cableclass*>& line = spread_.borecabletabs;
    const auto inLine = [&](const qv::cableclass* cable) {
        return std::find(line.begin(), line.end(), cable) != line.end();
    };
    // A cable that took the place of a deleted one at the same address gets a tab of its own kind.
    for (auto it = tabs_.begin(); it != tabs_.end();) {
        // The map is keyed by address, so a new cable at a freed address finds the old tab here; a
        // kind mismatch drops it.
        if (!inLine(it->first) || it->second->isBoreholeTab() != it->first->borehole) {
            drop(it->second);
            it = tabs_.erase(it);
        } else {
            ++it;
        }
    }

    for (std::size_t i = 0; i < line.size(); ++i) {
        qv::cableclass* cable = line[i];
        const int index = firstIndex_ + static_cast<int>(i);
        const QString title = QString::fromStdString(cable->name);
        // operator[] adds a null entry for a new cable, which the branch below fills.
        CableTab*& tab = tabs_[cable];
        if (!tab) {
            // Built without a parent; insertTab puts it into the notebook.
            tab = new CableTab(app_, *cable);
            connect(tab, &CableTab::edited, this, &CableTabs::edited);
            notebook_->insertTab(index, tab, title);
        } else {
            const int current = notebook_->indexOf(tab);
            // Tabs are placed in list order, so every tab before index is already in place and the
            // move only shifts later pages.
            if (current != index)
                notebook_->tabBar()->moveTab(current, index);
            tab->refresh();
        }
        // The title is compared first, so an unchanged name writes nothing.
        if (notebook_->tabText(index) != title)
            notebook_->setTabText(index, title);
    }
    // The notebook holds nothing but cable tabs after the fixed tabs.
    const int end = firstIndex_ + static_cast<int>(line.size());
    while (notebook_->count() > end) {
        // Surplus pages are removed from the end, whether or not the map knows them.
        QWidget* page = notebook_->widget(notebook_->count() - 1);
        notebook_->removeTab(notebook_->count() - 1);
        page->deleteLater();
    }
}
