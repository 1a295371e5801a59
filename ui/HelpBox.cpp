/*
 * Lays out the window once at a fixed size; each present() then takes the viewer's current
 * document and caption, so the viewer must outlive it. Sizes are in twips: 10080 by 5670 gives 672
 * by 378 pixels.
 */
#include "HelpBox.h"

#include "BringUp.h"

#include "HelpViewer.h"

#include <QPushButton>
#include <QTextBrowser>

namespace vt {

namespace {

// Twips to pixels at 96 dots per inch.
constexpr int px(int twips) { return twips / 15; }

}  // namespace

HelpBox::HelpBox(HelpViewer& viewer, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      viewer_(viewer) {
  setObjectName(QStringLiteral("HelpBox"));
  setWindowTitle(viewer_.caption());
  setFixedSize(px(10080), px(5670));

  text_ = new QTextBrowser(this);
  text_->setObjectName(QStringLiteral("RichTextBox1"));
  text_->setGeometry(px(60), px(60), px(9975), px(5175));
  // A clicked link must not replace the viewer's document.
  text_->setOpenLinks(false);

  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("Command1"));
  close->setGeometry(px(60), px(5280), px(855), px(315));
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void HelpBox::present() {
  // While the viewer has no document, the text already shown stays.
  if (viewer_.document() && text_->document() != viewer_.document()) text_->setDocument(viewer_.document());
  setWindowTitle(viewer_.caption());
  bringUp(this);
}

}  // namespace vt
