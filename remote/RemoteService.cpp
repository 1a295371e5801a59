/*
 * Keeps the stored settings, the token and the server that listens in step. load() fills endpoint_
 * and token_ from the configuration, and every way of switching on ends in start(), which makes a
 * token if there is none, creates the server when first needed and then listens. Switching off
 * destroys the server, so the code asks server_ for null before using it. After a start, a stop or
 * a new token, changed() tells observers to read the state again.
 */
#include "RemoteService.h"

#include "RemoteAuth.h"
#include "StationConfig.h"

namespace vt::remote {

namespace {
constexpr char kEnabledKey[] = "Remote/Enabled";
constexpr char kAddressKey[] = "Remote/Address";
constexpr char kPortKey[] = "Remote/Port";
constexpr char kTokenKey[] = "Remote/Token";
}  // namespace

RemoteService::RemoteService(StationConfig& config, Clock& clock, RemoteTarget& target, QString webFolder,
                             QObject* parent)
    : QObject(parent), config_(config), clock_(clock), target_(target), webFolder_(std::move(webFolder)) {}

RemoteService::~RemoteService() = default;

void RemoteService::load(bool startStored) {
  const QString address = config_.value(QString::fromLatin1(kAddressKey), QString::fromLatin1(kDefaultAddress));
  const QString port = config_.value(QString::fromLatin1(kPortKey), QString::number(kDefaultPort));
  // Text that does not parse leaves the present value in place. Address and port are judged
  // separately, so one bad entry does not spoil the other.
  if (const auto a = parseAddress(address)) endpoint_.address = *a;
  if (const auto e = parseEndpoint(port)) endpoint_.port = e->port;
  token_ = config_.value(QString::fromLatin1(kTokenKey), QString());
  if (startStored && config_.value(QString::fromLatin1(kEnabledKey), QString()) == QLatin1String("1"))
    start(endpoint_);
}

void RemoteService::runAt(const Endpoint& e) { start(e); }

void RemoteService::setEnabled(bool on, const Endpoint& e) {
  // Stored before listening is tried: a port that cannot be opened still leaves Enabled at 1, and
  // a later load() with startStored set tries again.
  store(kEnabledKey, on ? QStringLiteral("1") : QStringLiteral("0"));
  store(kAddressKey, e.addressText());
  store(kPortKey, QString::number(e.port));
  if (on)
    start(e);
  else
    stop();
}

void RemoteService::renewToken() {
  token_ = makeToken();
  store(kTokenKey, token_);
  if (server_) server_->setToken(token_);
  emit changed();
}

void RemoteService::ensureToken() {
  if (!token_.isEmpty()) return;
  token_ = makeToken();
  store(kTokenKey, token_);
}

void RemoteService::store(const char* key, const QString& value) {
  const QString k = QString::fromLatin1(key);
  // A missing key reads as empty, so an empty value is not written where none is stored.
  if (config_.value(k, QString()) == value) return;
  if (!config_.setValue(k, value))
    emit message(QStringLiteral("Could Not Save Settings"),
                 QStringLiteral("The remote control settings could not be stored: %1. They are used until the "
                                "station ends.")
                     .arg(config_.lastError()));
}

void RemoteService::start(const Endpoint& e) {
  ensureToken();
  endpoint_ = e;
  if (!server_) server_ = std::make_unique<RemoteServer>(target_, clock_, webFolder_);
  server_->setToken(token_);
  if (server_->listen(e.address, e.port)) {
    error_.clear();
  } else {
    // Kept for stateText() to show while nothing listens. The server object stays for the next
    // start() to use.
    error_ = QStringLiteral("Could not listen on %1: %2").arg(e.url(), server_->errorText());
    emit message(QStringLiteral("Remote Control"), error_ + QLatin1Char('.'));
  }
  emit changed();
}

void RemoteService::stop() {
  server_.reset();
  error_.clear();
  emit changed();
}

QString RemoteService::stateText() const {
  if (listening()) return QStringLiteral("Listening on %1").arg(endpoint_.url());
  return error_.isEmpty() ? QStringLiteral("Off") : error_;
}

void RemoteService::statusChanged() {
  if (server_) server_->statusChanged();
}

}  // namespace vt::remote
