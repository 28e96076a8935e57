#pragma once

#include <vector>

#include "core/esi/EsiFile.h"
#include "gui/common/DialogFrame.h"

class QLabel;
class QTableView;

namespace quillon::gui {

class ExchangeArrayModel;

// "Exchange Array" of the EtherCAT master editor: the 2000 bytes of the gateway's exchange
// array, bit by bit, with what every enabled slave writes and reads there, and a summary of
// the bytes in use and of the findings. Recomputed from the editor's line each time it is
// shown; a click on a datum asks the editor to show its row.
class TFEtherCATMaster_ExchangeArray : public DialogFrame {
  Q_OBJECT

 public:
  // The map's name and hint: the window's title and description, and the editor's button.
  static constexpr int kMsgExchangeArray = 5444;
  static constexpr int kMsgExchangeArrayHint = 5448;

  TFEtherCATMaster_ExchangeArray(AppState& state, Services& services, QWidget* parent);

  void Set_Lang() override;
  // Rebuilds the map from DevList.
  void FormShow() override;

  // The editor's slave line, set by the editor before showing.
  const std::vector<TESI_File>* DevList = nullptr;

  QLabel* L_Summary = nullptr;
  QLabel* L_Legend = nullptr;  // what the short labels in the map stand for
  QTableView* TV_Map = nullptr;
  ExchangeArrayModel* mapModel() const { return model_; }

 signals:
  // The user clicked datum `datum` (a position in mapModel()->model().data).
  void datumClicked(int datum);

 private:
  void showSummary();
  ExchangeArrayModel* model_ = nullptr;
  bool shown_ = false;  // the summary exists once the map has been built
};

}  // namespace quillon::gui
