#pragma once
// The password that unlocks the Factory tab. It is a setting of the station
// in VANTELOR.INI, kept only as a salted PBKDF2-SHA-256 key of the
// case-folded text, so that letter case does not count and the password is
// never stored or shipped in the clear. Once unlocked, the tab stays open
// until the program ends, and the password can be changed.

#include "StationConfig.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vt {

class FactoryPassword : public QObject {
  Q_OBJECT
 public:
  static const QString kKey;  // its key in VANTELOR.INI
  // The iterations of the key the station writes, and the few either side an
  // entry may ask for: one check stays well inside one poll period (the
  // benchmark prints its time). An entry asking for any other count is damaged.
  static constexpr int kIterations = 10000;
  static constexpr int kMinIterations = 8000;
  static constexpr int kMaxIterations = 12500;

  explicit FactoryPassword(StationConfig& config, QObject* parent = nullptr);

  // Reads the setting. A missing or damaged entry falls back to the shipped
  // default, in memory only (the file is written when the operator changes
  // the password). A missing one goes without a word; for a damaged one the
  // notice returned says so, and notice() holds it for the status bar until a
  // password is set.
  std::optional<QString> load();
  QString notice() const { return notice_; }

  bool unlocked() const { return unlocked_; }
  // PassEntBut: the typed text against the password, letter case aside,
  // nothing else (a leading blank counts). Returns whether it unlocked.
  bool unlock(const QString& typed);

  // The new password, typed twice. Only once unlocked; refused (with a
  // message) when empty, when the two differ or when it could not be stored.
  bool change(const QString& typed, const QString& repeated);

  // The stored form of a password with a fresh salt, and the check against one.
  static QString makeEntry(const QString& password, int iterations = kIterations);
  static bool matches(const QString& entry, const QString& typed);
  static bool wellFormed(const QString& entry);

 signals:
  void unlockedChanged(bool unlocked);
  void message(const QString& title, const QString& text);

 private:
  StationConfig& config_;
  QString entry_;
  QString notice_;
  bool unlocked_ = false;
};

}  // namespace vt
