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

  explicit FactoryPassword(StationConfig& config, QObject* parent = nullptr);

  // Reads the setting. A missing or damaged entry falls back to the shipped
  // default, in memory only (the file is written when the operator changes
  // the password); the message returned says so, once for each start. A
  // settings file made fresh by this run takes the default without a word.
  std::optional<QString> load(bool freshFile);

  bool unlocked() const { return unlocked_; }
  // PassEntBut: the typed text against the password, letter case aside,
  // nothing else (a leading blank counts). Returns whether it unlocked.
  bool unlock(const QString& typed);

  // The new password, typed twice. Only once unlocked; refused (with a
  // message) when empty, when the two differ or when it could not be stored.
  bool change(const QString& typed, const QString& repeated);

  // The stored form of a password with a fresh salt, and the check against one.
  static QString makeEntry(const QString& password);
  static bool matches(const QString& entry, const QString& typed);
  static bool wellFormed(const QString& entry);

 signals:
  void unlockedChanged(bool unlocked);
  void message(const QString& title, const QString& text);

 private:
  StationConfig& config_;
  QString entry_;
  bool unlocked_ = false;
};

}  // namespace vt
