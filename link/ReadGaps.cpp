/*
 * Keeps two lists: the defined groups in their naming order, and the gaps in the order they were
 * reported. Reports add and remove gaps, and changed goes out only when the gap list really
 * altered, so repeated reports stay quiet. The listings and the status text are worked out afresh
 * from both lists at each call.
 */
#include "ReadGaps.h"

#include "Task.h"

#include <algorithm>

namespace vt {

namespace {

// Whole numbers in a row shown as a range: "3, 5, 6, 7" becomes "3, 5-7".
QString joinItems(const QStringList& items) {
  QStringList out;
  for (qsizetype i = 0; i < items.size(); ++i) {
    bool ok = false;
    const int first = items[i].toInt(&ok);
    qsizetype j = i;
    while (ok && j + 1 < items.size()) {
      bool nextOk = false;
      // Text that is no number converts to 0, so without nextOk it would continue a run that
      // starts at -1.
      if (items[j + 1].toInt(&nextOk) != first + int(j + 1 - i) || !nextOk) break;
      ++j;
    }
    // A range needs three numbers: "5", "6", "7" end with j = i + 2 and give "5-7", while "5", "6"
    // stay two items.
    out << (j > i + 1 ? items[i] + QLatin1Char('-') + items[j] : items[i]);
    if (j == i + 1) out << items[j];
    i = j;
  }
  return out.join(QStringLiteral(", "));
}

}  // namespace

void ReadGaps::define(const QString& group, Reload reload) {
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.name == group; });
  // Defining a group again replaces its sequence but keeps its place.
  if (it != groups_.end())
    it->reload = std::move(reload);
  else
    groups_.push_back({group, std::move(reload)});
}

void ReadGaps::arrange(const QStringList& groups) {
  const auto rank = [&](const Group& g) {
    const qsizetype i = groups.indexOf(g.name);
    return i < 0 ? groups.size() : i;
  };
  // Unlisted groups share the rank groups.size(), so the stable sort leaves them last in their
  // former order; a group defined later is appended after them.
  std::stable_sort(groups_.begin(), groups_.end(), [&](const Group& a, const Group& b) { return rank(a) < rank(b); });
}

int ReadGaps::order(const QString& group) const {
  const auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.name == group; });
  // An undefined group gets groups_.size(), which sorts it behind the defined ones.
  return int(it - groups_.begin());
}

void ReadGaps::restart(const QString& group) {
  if (std::erase_if(gaps_, [&](const Gap& g) { return g.group == group; }) > 0) emit changed(group);
}

void ReadGaps::missing(const QString& group, const QString& label, const QString& item) {
  const Gap gap{group, label, item};
  if (std::find(gaps_.begin(), gaps_.end(), gap) != gaps_.end()) return;
  gaps_.push_back(gap);
  emit changed(group);
}

void ReadGaps::found(const QString& group, const QString& label, const QString& item) {
  if (std::erase(gaps_, Gap{group, label, item}) > 0) emit changed(group);
}

bool ReadGaps::isMissing(const QString& group, const QString& label, const QString& item) const {
  return std::find(gaps_.begin(), gaps_.end(), Gap{group, label, item}) != gaps_.end();
}

QStringList ReadGaps::groupsWithGaps() const {
  QStringList out;
  for (const Group& g : groups_)
    if (std::any_of(gaps_.begin(), gaps_.end(), [&](const Gap& gap) { return gap.group == g.name; })) out << g.name;
  // Gaps reported under a name that was not defined are still listed, after the defined groups.
  for (const Gap& gap : gaps_)
    if (!out.contains(gap.group)) out << gap.group;
  return out;
}

Task ReadGaps::reload(const QString& group, SlotLease& lease) const {
  const auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.name == group; });
  // An empty Task counts as ready, so awaiting it continues at once.
  if (it == groups_.end() || !it->reload) return Task{};
  return it->reload(lease);
}

QString ReadGaps::text() const {
  if (gaps_.empty()) return {};
  // Grouped by label, the groups in their defined order, the labels and items as they came.
  std::vector<Gap> sorted = gaps_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [this](const Gap& a, const Gap& b) { return order(a.group) < order(b.group); });
  QStringList parts;
  QStringList labels;
  for (const Gap& g : sorted)
    if (!labels.contains(g.label)) labels << g.label;
  for (const QString& label : labels) {
    QStringList items;
    // An empty item stands for the label as a whole and adds nothing to the list.
    for (const Gap& g : sorted)
      if (g.label == label && !g.item.isEmpty()) items << g.item;
    parts << (items.isEmpty() ? label : label + QLatin1Char(' ') + joinItems(items));
  }
  return parts.join(QStringLiteral("; ")) + QStringLiteral(" not read from the unit");
}

}  // namespace vt
