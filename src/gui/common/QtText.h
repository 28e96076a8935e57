#pragma once

#include <filesystem>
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

}  // namespace quillon::gui
