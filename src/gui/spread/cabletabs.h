#pragma once

#include <map>

#include <QObject>

namespace qv {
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
    CableTabs(QTabWidget* notebook, int firstIndex, qv::Spread& spread, QObject* parent = nullptr);

    void sync();

    CableTab* tabOf(const qv::cableclass* cable) const;

Q_SIGNALS:
    // The user changed the model through one of the cable tabs.
    void edited();

private:
    void drop(CableTab* tab);

    QTabWidget* notebook_;
    const int firstIndex_;
    qv::Spread& spread_;
    std::map<const qv::cableclass*, CableTab*> tabs_;
};
