/*
 * Writes XML into a buffer that is passed to the sink in large chunks. An opened element's start
 * tag is held back (pending_) until something is written inside it, so an element closed with
 * nothing inside becomes "<Name />". After each whole element the buffer goes to the sink once it
 * holds 256 KiB, and finish() sends the remainder.
 */
#include "core/xml/XmlStreamWriter.h"

namespace quillon::xml {
namespace {

constexpr std::size_t kSpillBytes = 256 * 1024;

}  // namespace

XmlStreamWriter::XmlStreamWriter(ByteSink& sink) : sink_(sink) {
  // Room is reserved above the threshold for the element that crosses it.
  buffer_.reserve(kSpillBytes + 4096);
}

void XmlStreamWriter::spill() {
  // Only full lines reach the sink, because spill runs after whole elements only.
  if (buffer_.size() < kSpillBytes) return;
  sink_.write(buffer_);
  buffer_.clear();
}

void XmlStreamWriter::put(std::string_view bytes) {
  buffer_.append(bytes);
}

void XmlStreamWriter::putEscaped(std::string_view text) {
  // The text is cut at its first NUL.
  text = text.substr(0, text.find('\0'));
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char* escape = nullptr;
    // The escape carries two decimal digits, enough for values below 32: 27 gives "&#27;" and 1
    // gives "&#01;".
    char control[6] = {'&', '#', 0, 0, ';', 0};
    if (c == '&') {
      escape = "&amp;";
    } else if (c == '<') {
      escape = "&lt;";
    } else if (c == '>') {
      escape = "&gt;";
    } else if (c < 32 && c != '\t' && c != '\n' && c != '\r') {
      control[2] = static_cast<char>('0' + c / 10);
      control[3] = static_cast<char>('0' + c % 10);
      escape = control;
    } else {
      continue;
    }
    // The unescaped run before the character is copied before its escape.
    buffer_.append(text.data() + plain, i - plain);
    buffer_.append(escape);
    plain = i + 1;
  }
  buffer_.append(text.data() + plain, text.size() - plain);
}

void XmlStreamWriter::startPending() {
  if (!pending_) return;
  put("<");
  put(open_.back());
  put(">\n");
  pending_ = false;
}

void XmlStreamWriter::open(std::string_view name) {
  startPending();
  open_.emplace_back(name);
  pending_ = true;
}

void XmlStreamWriter::close() {
  // Called with no element open, close does nothing.
  if (open_.empty()) return;
  if (pending_) {
    put("<");
    put(open_.back());
    put(" />\n");
    pending_ = false;
  } else {
    put("</");
    put(open_.back());
    put(">\n");
  }
  open_.pop_back();
  spill();
}

void XmlStreamWriter::textElement(std::string_view name, std::string_view text) {
  textElement(name, {}, text);
}

void XmlStreamWriter::textElement(std::string_view name, std::string_view suffix,
                                  std::string_view text) {
  startPending();
  put("<");
  put(name);
  put(suffix);
  // A text that starts with NUL is not empty here, so it gets both tags with nothing between them
  // once putEscaped cuts it.
  if (text.empty()) {
    put(" />\n");
  } else {
    put(">");
    putEscaped(text);
    put("</");
    put(name);
    put(suffix);
    put(">\n");
  }
  spill();
}

void XmlStreamWriter::raw(std::string_view bytes) {
  startPending();
  put(bytes);
  spill();
}

void XmlStreamWriter::finish() {
  startPending();
  if (!buffer_.empty()) sink_.write(buffer_);
  buffer_.clear();
}

}  // namespace quillon::xml
