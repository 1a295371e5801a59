#pragma once
// Splits RTF bytes into groups, control words, control symbols, hex escapes
// and runs of text. Every token consumes at least one byte, so reading ends.

#include <QByteArrayView>

#include <cstdint>

namespace vt::rtf {

struct Token {
  enum Kind { End, GroupOpen, GroupClose, Word, Symbol, HexByte, Text };
  Token() = default;
  explicit Token(Kind k) : kind(k) {}
  Kind kind = End;
  QByteArrayView word;  // Word: its letters (at most kMaxWordLength); Text: the bytes of the run
  bool hasParam = false;
  int param = 0;  // clamped to the int range, however many digits the document wrote
  char symbol = 0;
  std::uint8_t byte = 0;
};

class Tokenizer {
 public:
  static constexpr int kMaxWordLength = 32;

  explicit Tokenizer(QByteArrayView data) : data_(data) {}

  Token next();
  // Skips raw bytes (the data of \bin), at most what is left.
  void skip(qint64 count);
  bool atEnd() const { return pos_ >= data_.size(); }

 private:
  Token control();
  Token text();

  QByteArrayView data_;
  qsizetype pos_ = 0;
};

}  // namespace vt::rtf
