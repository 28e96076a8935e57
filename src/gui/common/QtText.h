#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include <QString>

namespace quillon::gui {

// Core texts are UTF-8 std::string; Qt's are QString.
inline QString toQ(const std::string& text) {
  return QString::fromStdString(text);
}
inline QString toQ(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}
inline std::string toStd(const QString& text) {
  return text.toStdString();
}
inline std::filesystem::path toPath(const QString& text) {
  return std::filesystem::path(text.toStdString());
}

// `text` with each "%d" replaced by the next of `numbers`, in order (message texts such as
// "Indexing ESI files: %d of %d").
inline QString withNumbers(QString text, std::initializer_list<long long> numbers) {
  for (const long long n : numbers) {
    const qsizetype at = text.indexOf(QStringLiteral("%d"));
    if (at < 0) break;
    text.replace(at, 2, QString::number(n));
  }
  return text;
}

}  // namespace quillon::gui
