#pragma once
// The help window HelpBox: the text in RichTextBox1 and the "Close" button
// Command1. One window shows both help texts; it is not modal, has a fixed
// size and no minimise or maximise button. Closing only hides it (its "Close"
// button or the window system), so the text stays for the next opening.

#include <QWidget>

class QTextBrowser;

namespace vt {

class HelpViewer;

class HelpBox : public QWidget {
  Q_OBJECT
 public:
  explicit HelpBox(HelpViewer& viewer, QWidget* parent = nullptr);

  // Shows the viewer's current text and caption, and brings the window up.
  void present();

 private:
  HelpViewer& viewer_;
  QTextBrowser* text_ = nullptr;
};

}  // namespace vt
