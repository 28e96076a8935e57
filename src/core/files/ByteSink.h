#pragma once

#include <string>
#include <string_view>

namespace quillon {

// Where a streamed text goes, piece by piece: a file being written, or a string. write
// throws (std::system_error, std::bad_alloc) when the bytes cannot be taken, so that a
// producer never carries on after a lost piece.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

// A sink appending to a string.
class StringSink final : public ByteSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  void write(std::string_view bytes) override { out_.append(bytes); }

 private:
  std::string& out_;
};

}  // namespace quillon
