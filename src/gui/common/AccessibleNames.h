#pragma once

class QWidget;

namespace quillon::gui {

// Gives every button, grid, list and edit box inside `root` that has no accessible name of
// its own one that a screen reader or an automation tool (AT-SPI on Linux) can use: its
// caption; for an icon-only button its tooltip; for a grid or list the title label that names
// it (its buddy) or its tooltip; for an edit box its placeholder or tooltip. Names given this
// way follow the language: calling it again after a language change renews them; names a
// window set itself are kept.
void nameForScreenReaders(QWidget& root);

}  // namespace quillon::gui
