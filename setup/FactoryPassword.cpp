#include "FactoryPassword.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace vt {

namespace {

// The entry: scheme, iterations, salt and key, the last two in base64.
const QString kScheme = QStringLiteral("pbkdf2-sha256");
const QChar kSeparator = QLatin1Char('$');
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

// The shipped default password, as its entry.
const QString kDefaultEntry =
    QStringLiteral("pbkdf2-sha256$10000$HITu9w8ju5xT5n3V3DQgyQ==$tSvw1dlCUcsAQv3oFKxp5qRBhW4ScC2WptgZbjXUujc=");

struct Parsed {
  int iterations = 0;
  QByteArray salt;
  QByteArray key;
};

std::optional<Parsed> parse(const QString& entry) {
  const QStringList f = entry.split(kSeparator);
  if (f.size() != 4 || f[0] != kScheme) return std::nullopt;
  Parsed p;
  bool ok = false;
  p.iterations = f[1].toInt(&ok);
  // Only the counts the station writes: a larger one would hold the window
  // and the poll for as long as it asks, a smaller one weakens the key.
  if (!ok || p.iterations < FactoryPassword::kMinIterations || p.iterations > FactoryPassword::kMaxIterations)
    return std::nullopt;
  const auto salt = QByteArray::fromBase64Encoding(f[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto key = QByteArray::fromBase64Encoding(f[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes) return std::nullopt;
  p.salt = salt.decoded;
  p.key = key.decoded;
  return p;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toCaseFolded().toUtf8(), salt,
                                            iterations, kKeyBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

const QString FactoryPassword::kKey = QStringLiteral("Factory/Password");

FactoryPassword::FactoryPassword(StationConfig& config, QObject* parent)
    : QObject(parent), config_(config), entry_(kDefaultEntry) {}

QString FactoryPassword::makeEntry(const QString& password, int iterations) {
  QByteArray salt(kSaltBytes, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
  const QByteArray key = derive(password, salt, iterations);
  return QStringList{kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                     QString::fromLatin1(key.toBase64())}
      .join(kSeparator);
}

bool FactoryPassword::wellFormed(const QString& entry) { return parse(entry).has_value(); }

bool FactoryPassword::matches(const QString& entry, const QString& typed) {
  const auto p = parse(entry);
  return p && sameBytes(derive(typed, p->salt, p->iterations), p->key);
}

std::optional<QString> FactoryPassword::load() {
  const QString stored = config_.value(kKey, QString());
  notice_.clear();
  if (wellFormed(stored)) {
    entry_ = stored;
    return std::nullopt;
  }
  // The default stands in memory only: the file is the operator's and gets
  // an entry when the operator sets a password. No entry is the usual case
  // (the station writes none until then) and goes without a word.
  entry_ = kDefaultEntry;
  if (stored.isEmpty()) return std::nullopt;
  notice_ = QStringLiteral(
                "The factory password in %1 is damaged; the Factory tab opens with the default password "
                "until a new one is set there.")
                .arg(config_.filePath());
  return notice_;
}

bool FactoryPassword::unlock(const QString& typed) {
  if (unlocked_) return true;
  if (!matches(entry_, typed)) return false;
  unlocked_ = true;
  emit unlockedChanged(true);
  return true;
}

bool FactoryPassword::change(const QString& typed, const QString& repeated) {
  if (!unlocked_) return false;
  const QString title = QStringLiteral("Factory Password Not Changed");
  if (typed.isEmpty()) {
    emit message(title, QStringLiteral("Please type the new factory password."));
    return false;
  }
  if (typed != repeated) {
    emit message(title, QStringLiteral("The two entries of the new factory password differ. Please type it again."));
    return false;
  }
  const QString entry = makeEntry(typed);
  if (!config_.setValue(kKey, entry)) {
    emit message(title, QStringLiteral("The new factory password could not be written to %1; the old one stays.")
                            .arg(config_.filePath()));
    return false;
  }
  entry_ = entry;
  notice_.clear();
  emit message(QStringLiteral("Factory Password Changed"),
               QStringLiteral("The new factory password is stored and opens the Factory tab from now on."));
  return true;
}

}  // namespace vt
