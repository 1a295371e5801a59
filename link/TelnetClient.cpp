/*
 * Turns the raw byte stream of a Telnet connection into line data and protocol replies, and line
 * data back into socket bytes. greeting() marks the wanted options as asked for, receive() runs
 * each byte through a state machine that hands negotiations to command() and finished
 * subnegotiations to subnegotiation(), and encode() follows the binary state those answers
 * produced. When the server agrees to COM port control, the line settings are queued in pending_,
 * and each answer strikes one entry off. The caller sends whatever lands in reply.
 */
#include "TelnetClient.h"

#include <algorithm>

namespace vt {

using namespace telnet;

namespace {

constexpr std::uint8_t CR = 0x0D, NUL = 0x00;
constexpr std::uint8_t kLastCommand = kSetControl;

void putByte(QByteArray& out, std::uint8_t b) { out.append(char(b)); }

// A subnegotiation value byte: IAC is doubled there too.
void putEscaped(QByteArray& out, std::uint8_t b) {
  putByte(out, b);
  if (b == IAC) putByte(out, IAC);
}

// The SET-CONTROL values fall into groups (outbound flow control, break, DTR,
// RTS, inbound flow control); the server answers a request with the group's
// state, so an answer is matched by its group.
int controlGroup(std::uint8_t value) {
  // A request for kDtrOff (9) answered with 8 still matches, since 7 to 9 share group 2; comparing
  // raw values would leave that request pending.
  if (value <= 3) return 0;
  if (value <= 6) return 1;
  if (value <= 9) return 2;
  if (value <= 12) return 3;
  return 4;
}

QString requestText(std::uint8_t command, std::uint8_t value, std::int32_t baud) {
  switch (command) {
    case kSetBaudRate:
      return QStringLiteral("rate %1").arg(baud);
    case kSetDataSize:
      return QStringLiteral("%1 data bits").arg(value);
    case kSetParity:
      return QStringLiteral("no parity");
    case kSetStopSize:
      return QStringLiteral("one stop bit");
    default:
      break;
  }
  if (value == kDtrOff) return QStringLiteral("DTR off");
  if (value == kRtsOff) return QStringLiteral("RTS off");
  return QStringLiteral("no flow control");
}

// COM port control is wanted on the station's side only, so a server that offers to perform it
// itself gets DONT.
bool weWant(std::uint8_t option) { return option == kBinary || option == kSuppressGoAhead || option == kComPort; }
bool weWantHim(std::uint8_t option) { return option == kBinary || option == kSuppressGoAhead; }

}  // namespace

TelnetClient::TelnetClient(std::int32_t baud) : baud_(baud) {}

void TelnetClient::ask(QByteArray& out, std::uint8_t verb, std::uint8_t option) {
  putByte(out, IAC);
  putByte(out, verb);
  putByte(out, option);
}

QByteArray TelnetClient::greeting() {
  QByteArray out;
  for (std::uint8_t option : {kBinary, kSuppressGoAhead, kComPort}) {
    // Only an option still at No is asked for, so a second call does not repeat a request that is
    // outstanding or granted. WantYes is what later lets the server's DO pass as an
    // acknowledgement that needs no reply.
    if (state_[option].us != Side::No) continue;
    state_[option].us = Side::WantYes;
    ask(out, WILL, option);
  }
  for (std::uint8_t option : {kBinary, kSuppressGoAhead}) {
    if (state_[option].him != Side::No) continue;
    state_[option].him = Side::WantYes;
    ask(out, DO, option);
  }
  return out;
}

void TelnetClient::sendLineSettings(QByteArray& reply) {
  const auto sub = [&reply](std::uint8_t command, std::initializer_list<std::uint8_t> values) {
    putByte(reply, IAC);
    putByte(reply, SB);
    putByte(reply, kComPort);
    putByte(reply, command);
    for (std::uint8_t v : values) putEscaped(reply, v);
    putByte(reply, IAC);
    putByte(reply, SE);
  };
  const auto b = std::uint32_t(baud_);
  // The rate goes high byte first: 9600 is 0x2580, sent as 00 00 25 80. A byte of 0xFF in it would
  // be doubled by putEscaped().
  sub(kSetBaudRate, {std::uint8_t(b >> 24), std::uint8_t(b >> 16), std::uint8_t(b >> 8), std::uint8_t(b)});
  sub(kSetDataSize, {8});
  sub(kSetParity, {kParityNone});
  sub(kSetStopSize, {kStopOne});
  sub(kSetControl, {kNoFlowControl});
  sub(kSetControl, {kDtrOff});
  sub(kSetControl, {kRtsOff});
  // The list is replaced, not extended, so enabling the option again starts a fresh set of
  // requests. The false entries are the modem lines, which settled() skips.
  pending_ = {{kSetBaudRate, 0, true},         {kSetDataSize, 8, true},    {kSetParity, kParityNone, true},
              {kSetStopSize, kStopOne, true},  {kSetControl, kNoFlowControl, true},
              {kSetControl, kDtrOff, false},   {kSetControl, kRtsOff, false}};
}

// The parser state lives in members, so an IAC sequence or a CR NUL pair may be split across two
// calls at any byte. Both output arrays are appended to, never cleared here.
void TelnetClient::receive(const char* in, qsizetype size, QByteArray& data, QByteArray& reply) {
  for (qsizetype i = 0; i < size; ++i) {
    const auto b = std::uint8_t(in[i]);
    switch (parse_) {
      case Parse::Data:
        if (b == IAC)
          parse_ = Parse::Iac;
        else
          dataByte(b, data);
        break;
      case Parse::Iac:
        parse_ = Parse::Data;
        if (b == IAC) {
          // A doubled IAC is one data byte of 0xFF; it takes the same path as plain data so that
          // the CR tracking sees it.
          dataByte(b, data);
        } else if (b >= WILL) {
          // IAC itself was handled above, so this takes in exactly 251 to 254: WILL, WONT, DO and
          // DONT.
          verb_ = b;
          parse_ = Parse::Verb;
        } else if (b == SB) {
          parse_ = Parse::SbOption;
        }
        // Any other command (NOP, go-ahead, a stray SE, ...) means nothing here.
        break;
      case Parse::Verb:
        parse_ = Parse::Data;
        command(verb_, b, reply);
        break;
      case Parse::SbOption:
        // The option byte becomes sb_[0] and counts towards kMaxSubnegotiation.
        sb_.assign(1, b);
        sbOverflow_ = false;
        parse_ = Parse::SbData;
        break;
      case Parse::SbData:
        if (b == IAC) {
          parse_ = Parse::SbIac;
        } else if (int(sb_.size()) < kMaxSubnegotiation) {
          sb_.push_back(b);
        } else {
          sbOverflow_ = true;
        }
        break;
      case Parse::SbIac:
        if (b == IAC) {
          parse_ = Parse::SbData;
          if (int(sb_.size()) < kMaxSubnegotiation)
            sb_.push_back(b);
          else
            sbOverflow_ = true;
        } else if (b == SE) {
          parse_ = Parse::Data;
          // One that overflowed is dropped whole, since its stored part would read as a shorter
          // but valid answer.
          if (!sbOverflow_) subnegotiation();
        } else {
          // A command inside a subnegotiation ends it unread; the command itself counts.
          parse_ = Parse::Iac;
          // Steps back so that the loop reads this byte again in the Iac state, as if its IAC had
          // just arrived.
          --i;
        }
        break;
    }
  }
}

void TelnetClient::dataByte(std::uint8_t b, QByteArray& data) {
  // Outside binary mode a CR travels as CR NUL (or CR LF); the NUL is not the line's.
  const bool dropNul = crSeen_ && b == NUL;
  // Updated after dropNul is worked out, because that test needs the flag left by the previous
  // byte. In CR NUL NUL only the first NUL is dropped, as it clears the flag.
  crSeen_ = !binaryIn() && b == CR;
  if (!dropNul) putByte(data, b);
}

// Before binary mode is agreed, 0D FF goes out as 0D 00 FF FF; afterwards as 0D FF FF. Only the
// station's own direction matters here, as the two sides are negotiated separately.
QByteArray TelnetClient::encode(const char* data, qsizetype size) const {
  QByteArray out;
  out.reserve(size + 8);
  const bool binary = binaryOut();
  for (qsizetype i = 0; i < size; ++i) {
    const auto b = std::uint8_t(data[i]);
    putByte(out, b);
    if (b == IAC) putByte(out, IAC);
    if (b == CR && !binary) putByte(out, NUL);
  }
  return out;
}

void TelnetClient::command(std::uint8_t verb, std::uint8_t option, QByteArray& reply) {
  // The table has 256 entries, so every option byte is a valid index.
  OptionState& st = state_[option];
  switch (verb) {
    case WILL:
      askedToEnable(st.him, weWantHim(option), DO, DONT, option, reply);
      break;
    case WONT:
      askedToDisable(st.him, DONT, option, reply);
      break;
    case DO:
      // askedToEnable() returns true only on the change to Yes, so a repeated DO does not send the
      // settings twice. The WILL, if one is due, is already in reply ahead of them.
      if (askedToEnable(st.us, weWant(option), WILL, WONT, option, reply) && option == kComPort)
        sendLineSettings(reply);
      break;
    default:
      askedToDisable(st.us, WONT, option, reply);
      break;
  }
}

// RFC 1143, without the queue bits: the station never changes its mind about
// an option, so an answer is sent only when a side's state changes, and a
// request the station made is acknowledged by the same verb without one.
bool TelnetClient::askedToEnable(Side& side, bool wanted, std::uint8_t agree, std::uint8_t refuse,
                                 std::uint8_t option, QByteArray& reply) {
  if (side == Side::Yes) return false;
  // From No the server is proposing and must be answered; from WantYes it is agreeing and the side
  // just becomes Yes. A refused option stays at No, so a new proposal is refused again. After
  // leaveUnanswered() a late DO for COM port control also arrives at No: it is answered with WILL
  // and the settings follow.
  if (side == Side::No) {
    ask(reply, wanted ? agree : refuse, option);
    if (!wanted) return false;
  }
  side = Side::Yes;
  return true;
}

void TelnetClient::askedToDisable(Side& side, std::uint8_t confirm, std::uint8_t option, QByteArray& reply) {
  // Only a side that was on is confirmed. From WantYes this is the server's refusal, which ends
  // the request without a reply.
  if (side == Side::Yes) ask(reply, confirm, option);
  side = Side::No;
}

void TelnetClient::subnegotiation() {
  // IAC SB COM-PORT-OPTION <command> <value...> IAC SE; the server's commands are its answers.
  if (sb_.size() < 3 || sb_[0] != kComPort || sb_[1] <= kServerReply) return;
  const std::uint8_t command = std::uint8_t(sb_[1] - kServerReply);
  if (command > kLastCommand) return;  // notifications of line and modem state
  // Six bytes are option, command and the four rate bytes, high byte first. A shorter answer
  // leaves serverBaud_ as it was.
  if (command == kSetBaudRate && sb_.size() >= 6)
    serverBaud_ = std::int32_t(std::uint32_t(sb_[2]) << 24 | std::uint32_t(sb_[3]) << 16 |
                               std::uint32_t(sb_[4]) << 8 | std::uint32_t(sb_[5]));
  answered(command, sb_[2]);
}

// Strikes off at most one request, and an answer that matches none is ignored. The value is not
// compared with the one asked for; the rate the server reports is kept in serverBaud_.
void TelnetClient::answered(std::uint8_t command, std::uint8_t value) {
  const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Request& r) {
    return r.command == command && (command != kSetControl || controlGroup(r.value) == controlGroup(value));
  });
  if (it != pending_.end()) pending_.erase(it);
}

// A refusal counts as an answer, since it moves the side from WantYes to No. Suppressed go-ahead
// is not waited for. Before greeting() nothing is outstanding, so this is already true.
bool TelnetClient::settled() const {
  if (state_[kComPort].us == Side::WantYes || state_[kBinary].us == Side::WantYes ||
      state_[kBinary].him == Side::WantYes)
    return false;
  return std::none_of(pending_.begin(), pending_.end(), [](const Request& r) { return r.line; });
}

QStringList TelnetClient::unanswered() const {
  QStringList names;
  if (state_[kComPort].us == Side::WantYes) names << QStringLiteral("COM port control");
  if (state_[kBinary].us == Side::WantYes || state_[kBinary].him == Side::WantYes)
    names << QStringLiteral("binary mode");
  for (const Request& r : pending_) names << requestText(r.command, r.value, baud_);
  return names;
}

QStringList TelnetClient::leaveUnanswered() {
  // The names are taken first, because the steps below erase the states and requests they are made
  // from.
  const QStringList names = unanswered();
  for (OptionState& s : state_) {
    if (s.us == Side::WantYes) s.us = Side::No;
    if (s.him == Side::WantYes) s.him = Side::No;
  }
  pending_.clear();
  return names;
}

}  // namespace vt
