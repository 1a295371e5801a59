/*
 * Cuts a byte view into tokens on demand. next() looks at one byte and either returns a brace
 * token or hands over to control() or text(), which move the shared pos_ past what they read.
 * Running out of input gives a default Token, whose kind is End. Token words are views into the
 * caller's buffer, which must therefore outlive them.
 */
#include "RtfTokenizer.h"

#include <algorithm>
#include <limits>

namespace vt::rtf {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Token Tokenizer::next() {
  // Line ends outside control words carry no meaning.
  while (pos_ < data_.size() && (data_[pos_] == '\r' || data_[pos_] == '\n')) ++pos_;
  if (pos_ >= data_.size()) return {};
  switch (data_[pos_]) {
    case '{':
      ++pos_;
      return Token(Token::GroupOpen);
    case '}':
      ++pos_;
      return Token(Token::GroupClose);
    case '\\':
      ++pos_;
      return control();
    default:
      return text();
  }
}

Token Tokenizer::text() {
  const qsizetype start = pos_;
  while (pos_ < data_.size()) {
    const char c = data_[pos_];
    if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n') break;
    ++pos_;
  }
  Token t(Token::Text);
  t.word = data_.sliced(start, pos_ - start);
  return t;
}

Token Tokenizer::control() {
  if (pos_ >= data_.size()) return {};  // a lone backslash at the end
  const char c = data_[pos_];
  if (!isLetter(c)) {
    ++pos_;
    if (c == '\'') {
      Token t(Token::HexByte);
      int value = 0, digits = 0;
      // Stops after two digits, so \'e9a gives byte 0xE9 and leaves the a as text; a lone digit
      // counts by itself, \'4 before a blank giving 0x04.
      while (digits < 2 && pos_ < data_.size() && hexValue(data_[pos_]) >= 0) {
        value = value * 16 + hexValue(data_[pos_++]);
        ++digits;
      }
      if (digits == 0) return Token(Token::Text);  // "\'" without digits: nothing
      t.byte = static_cast<std::uint8_t>(value);
      return t;
    }
    Token t(Token::Symbol);
    t.symbol = c;
    return t;
  }
  const qsizetype start = pos_;
  while (pos_ < data_.size() && isLetter(data_[pos_])) ++pos_;
  Token t(Token::Word);
  // Only the view is cut: pos_ is already past the whole run of letters, so the tail of an
  // overlong word does not turn up as text.
  t.word = data_.sliced(start, std::min<qsizetype>(pos_ - start, kMaxWordLength));
  bool negative = false;
  if (pos_ + 1 < data_.size() && data_[pos_] == '-' && isDigit(data_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  if (pos_ < data_.size() && isDigit(data_[pos_])) {
    // One above the int maximum, so that -2147483648 survives the negation while its positive twin
    // is clamped to 2147483647. Capping at each digit keeps value * 10 within qint64.
    constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    while (pos_ < data_.size() && isDigit(data_[pos_])) {
      value = std::min(kLimit, value * 10 + (data_[pos_++] - '0'));
    }
    if (negative) value = -value;
    t.hasParam = true;
    t.param = int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  if (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;  // the delimiting space belongs to the word
  return t;
}

void Tokenizer::skip(qint64 count) { pos_ += qsizetype(std::clamp<qint64>(count, 0, data_.size() - pos_)); }

}  // namespace vt::rtf
