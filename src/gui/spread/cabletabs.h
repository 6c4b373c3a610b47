#pragma once

#include <map>

#include <QObject>

namespace qv {
class GUIdata;
class Spread;
class cableclass;
}  // namespace qv

class CableTab;
class QTabWidget;

// Keeps one tab per cable in the notebook, in line order from `firstIndex` on, titled with the
// cable's name. A tab is built once for its cable and then only refreshed; tabs of cables that
// left the spread are dropped.
class CableTabs : public QObject {
    Q_OBJECT
public:
    CableTabs(QTabWidget* notebook, int firstIndex, qv::GUIdata& app, QObject* parent = nullptr);

    // Safe to call from anything that `sync` itself sets off: removing the current tab shows
    // another page, whose show event refreshes the window again. Such a call is remembered and
    // run once the running pass is done, never inside it.
    void sync();

    // The cables are about to go: no tab reads or writes its cable any more.
    void detachAll();
    // The cables are about to be replaced by others: every tab goes; `sync` builds them anew.
    void dropAll();

    CableTab* tabOf(const qv::cableclass* cable) const;

Q_SIGNALS:
    // The user changed the model through one of the cable tabs.
    void edited();

private:
    void drop(CableTab* tab);
    void syncOnce();

    QTabWidget* notebook_;
    const int firstIndex_;
    qv::GUIdata& app_;
    qv::Spread& spread_;
    std::map<const qv::cableclass*, CableTab*> tabs_;
    bool syncing_ = false;
    bool syncAgain_ = false;
};
