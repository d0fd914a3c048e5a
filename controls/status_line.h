// One line of status text: as much of it as fits, cut with an ellipsis; the
// whole text is its tooltip and, for assistive technology, its description
// (its name is the first line, uncut).
#pragma once

#include <QLabel>
#include <QString>

namespace controls {

class StatusLine : public QLabel {
    Q_OBJECT
  public:
    explicit StatusLine(QWidget* parent = nullptr);

    // `line` is shown; `full` (which starts with it) is told on demand.
    void setStatus(const QString& line, const QString& full);
    const QString& line() const { return line_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void showFitted();

    QString line_;
};

}  // namespace controls
