#pragma once
// What the station could not read from the unit, for the status bar, and how
// to read it again. Each group (a table or a set of settings: "Presets",
// "Limits", ...) is defined once by its owner with the sequence that reads it
// again; a read that still fails marks its item missing under a label
// ("Presets" "5", "Tour 1 entries" "3"), and any reply that fills the item
// later clears it.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vt {

class SlotLease;
class Task;

class ReadGaps : public QObject {
  Q_OBJECT
 public:
  using Reload = std::function<Task(SlotLease&)>;

  void define(const QString& group, Reload reload);
  // The order in which the groups are named and read again; groups not listed follow.
  void arrange(const QStringList& groups);
  // A whole read of the group begins again: what it missed before is forgotten.
  void restart(const QString& group);
  void missing(const QString& group, const QString& label, const QString& item = {});
  void found(const QString& group, const QString& label, const QString& item = {});
  bool isMissing(const QString& group, const QString& label, const QString& item = {}) const;
  bool empty() const { return gaps_.empty(); }

  // The groups with something missing, in the order they were defined.
  QStringList groupsWithGaps() const;
  // Reads a group again, on a held slot; does nothing for a group not defined.
  Task reload(const QString& group, SlotLease& lease) const;

  // "Presets 5, 9-31; Soft limits CW not read from the unit", or empty.
  QString text() const;

 signals:
  void changed(const QString& group);

 private:
  struct Gap {
    QString group, label, item;
    friend bool operator==(const Gap&, const Gap&) = default;
  };
  struct Group {
    QString name;
    Reload reload;
  };
  int order(const QString& group) const;

  std::vector<Group> groups_;
  std::vector<Gap> gaps_;
};

}  // namespace vt
