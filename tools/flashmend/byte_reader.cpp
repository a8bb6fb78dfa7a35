#include "byte_reader.h"

#include <algorithm>

namespace flashmend {

void ByteReader::Require(size_t count) const {
  if (count > remaining()) throw MalformedMovie("a record runs past the end of its container");
}

uint8_t ByteReader::PeekU8() const {
  Require(1);
  return data_[position_];
}

uint8_t ByteReader::U8() {
  Require(1);
  return data_[position_++];
}

uint16_t ByteReader::U16() {
  Require(2);
  uint16_t value = static_cast<uint16_t>(data_[position_] | data_[position_ + 1] << 8);
  position_ += 2;
  return value;
}

uint32_t ByteReader::U32() {
  Require(4);
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | data_[position_ + i];
  position_ += 4;
  return value;
}

std::span<const uint8_t> ByteReader::Take(size_t count) {
  Require(count);
  std::span<const uint8_t> bytes = data_.subspan(position_, count);
  position_ += count;
  return bytes;
}

std::span<const uint8_t> ByteReader::Text() {
  auto first = data_.begin() + static_cast<std::ptrdiff_t>(position_);
  auto last = data_.begin() + static_cast<std::ptrdiff_t>(end_);
  auto zero = std::find(first, last, uint8_t{0});
  if (zero == last) throw MalformedMovie("a text has no terminating zero inside its record");
  return Take(static_cast<size_t>(zero - first) + 1);
}

ByteReader ByteReader::Sub(size_t count) {
  Require(count);
  ByteReader sub(data_, position_, position_ + count);
  position_ += count;
  return sub;
}

}  // namespace flashmend
