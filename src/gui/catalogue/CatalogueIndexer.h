#pragma once

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include <QObject>
#include <QString>

#include "core/catalogue/Catalogue.h"

namespace quillon::gui {

// Refreshes the catalogue database in a worker thread of its own (with its own connection),
// so the window stays responsive; reports progress and the result through signals delivered
// on the window's thread, and can be stopped. Destroying it stops and waits for the worker.
class CatalogueIndexer : public QObject {
  Q_OBJECT

 public:
  explicit CatalogueIndexer(QObject* parent = nullptr) : QObject(parent) {}
  ~CatalogueIndexer() override;

  // Starts a refresh of `database` over `folders`; false while one is still running.
  bool start(const std::filesystem::path& database, std::vector<std::filesystem::path> folders);
  // Asks the running refresh to stop after the file at hand.
  void cancel() { cancel_ = true; }
  bool running() const { return running_; }
  // Waits until the worker has ended (its signals still come through the event loop).
  void wait();

 signals:
  void progress(int done, int total, const QString& file);
  void finished(const quillon::CatalogueRefreshReport& report);

 private:
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
};

}  // namespace quillon::gui
