#include "gui/catalogue/CatalogueIndexer.h"

#include <QMetaObject>
#include <QPointer>

#include "gui/common/QtText.h"

namespace quillon::gui {

CatalogueIndexer::~CatalogueIndexer() {
  cancel_ = true;
  wait();
}

void CatalogueIndexer::wait() {
  if (worker_.joinable()) worker_.join();
}

bool CatalogueIndexer::start(const std::filesystem::path& database,
                             std::vector<std::filesystem::path> folders) {
  if (running_) return false;
  wait();
  cancel_ = false;
  running_ = true;
  worker_ = std::thread([this, database, folders = std::move(folders)] {
    CatalogueRefreshReport report;
    Catalogue catalogue;
    if (catalogue.open(database)) {
      // Progress is sent at most once per file; the window shows the last one it gets.
      report = catalogue.refresh(
          folders,
          [this](int done, int total, const std::string& file) {
            QMetaObject::invokeMethod(
                this, [this, done, total, f = toQ(file)] { emit progress(done, total, f); },
                Qt::QueuedConnection);
          },
          &cancel_);
    } else {
      report.error = catalogue.error();
    }
    // Queued to this object: dropped if it is destroyed first (the destructor waits for this
    // thread, so `this` is alive while the call is posted).
    QMetaObject::invokeMethod(
        this,
        [this, report = std::move(report)] {
          running_ = false;
          emit finished(report);
        },
        Qt::QueuedConnection);
  });
  return true;
}

}  // namespace quillon::gui
