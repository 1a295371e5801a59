#pragma once
// The help texts: which file and caption each topic has, reading the file as
// RTF, and the one text and caption the help window shows. A file that is
// missing or cannot be read leaves the shown text and caption as they were.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <memory>

namespace vt {

enum class HelpTopic { Camera, Tour };

struct HelpFile {
  QString fileName;  // in one of the program's folders
  QString caption;   // of the help window
};
HelpFile helpFileOf(HelpTopic topic);

class HelpViewer : public QObject {
  Q_OBJECT
 public:
  // folders: where the help files are looked for, in order (see programFolders()).
  explicit HelpViewer(QStringList folders, QObject* parent = nullptr);
  ~HelpViewer() override;

  // Reads the topic's file; opened() on success, failed() otherwise.
  void open(HelpTopic topic);

  QTextDocument* document() const { return document_.get(); }  // null until a text has been read
  QString caption() const { return caption_; }
  QStringList folders() const { return folders_; }

 signals:
  void opened();
  void failed(const QString& title, const QString& text);

 private:
  QStringList folders_;
  QString caption_;
  std::unique_ptr<QTextDocument> document_;
};

}  // namespace vt
